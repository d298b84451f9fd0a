#include "platform/services/FirebaseAnalyticsSimulator.h"

#include "platform/core/RunReport.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

bool collectionEnabled = false;
std::string userId;

void Keep(const std::string& call, nlohmann::ordered_json details) {
  details["call"] = call;
  details["t"] = Time::realtimeSinceStartup;
  RunReport::Append("firebase", std::move(details));
}

}  // namespace

void FirebaseAnalyticsSimulator::SetAnalyticsCollectionEnabled(bool enabled) {
  collectionEnabled = enabled;
  Keep("collection", {{"enabled", enabled}});
}

void FirebaseAnalyticsSimulator::SetUserId(const std::string& id) {
  userId = id;
  // The device id is new with every fresh data folder: the report says only that one was set, so
  // one command still gives one report.
  Keep("user_id", {{"set", !id.empty()}});
}

const std::string& FirebaseAnalyticsSimulator::UserId() {
  return userId;
}

void FirebaseAnalyticsSimulator::SetUserProperty(const std::string& name, const std::string& value) {
  Keep("user_property", {{"name", name}, {"value", value}});
}

void FirebaseAnalyticsSimulator::LogEvent(const std::string& name, const TextParams& parameters) {
  if (!collectionEnabled) return;
  // Built in place: the game sends one of these for every tap that counts.
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  entry["name"] = name;
  nlohmann::ordered_json& params = entry["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  Keep("event", std::move(entry));
}

bool FirebaseAnalyticsSimulator::CollectionEnabled() {
  return collectionEnabled;
}

}  // namespace engine
