/*
 * Separates the pause and push entries of a script's JSON array from its other entries and fires
 * them as game time passes. Split checks them, sorts them by time and hands the other entries back
 * as JSON text. Pump then walks the sorted list with a cursor that only moves forward, so each
 * event runs once.
 */
#include "app/AppEvents.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/MessagingClient.h"
#include "platform/storage/JsonText.h"

namespace app {

std::optional<AppEvents> AppEvents::Split(const std::string& json, std::string* rest, std::string* error) {
  engine::JsonParse<nlohmann::json> parsed = engine::ParseJson<nlohmann::json>(json);  // nesting limited
  if (!parsed || !parsed.value->is_array()) {
    *rest = json;  // the input script reports what is wrong with it
    return AppEvents{};
  }
  const nlohmann::json& all = *parsed.value;
  AppEvents events;
  nlohmann::json others = nlohmann::json::array();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const nlohmann::json& item = all[i];
    // A non-object yields its own end iterator, so the test below passes it on like an object
    // without a "type".
    const auto type = item.is_object() ? item.find("type") : item.end();
    const bool ours = type != item.end() && type->is_string() && (*type == "pause" || *type == "push");
    if (!ours) {
      others.push_back(item);
      continue;
    }
    auto fail = [&](const std::string& why) {
      *error = "input event " + std::to_string(i) + ": " + why;
      return std::nullopt;
    };
    Event e;
    if (!item.contains("t") || !item["t"].is_number() || item["t"].get<double>() < 0)
      return fail("no time \"t\"");
    e.t = item["t"].get<double>();
    e.pause = *type == "pause";
    if (e.pause) {
      if (!item.contains("paused") || !item["paused"].is_boolean())
        return fail("a pause needs \"paused\": true or false");
      e.paused = item["paused"].get<bool>();
    } else {
      if (!item.contains("from") || !item["from"].is_string()) return fail("a push needs a text \"from\"");
      e.from = item["from"].get<std::string>();
    }
    events.events_.push_back(std::move(e));
  }
  // Pump stops at the first event not yet due, so the list must be in time order. The stable sort
  // keeps events with equal times in script order.
  std::stable_sort(events.events_.begin(), events.events_.end(),
                   [](const Event& a, const Event& b) { return a.t < b.t; });
  *rest = others.dump();
  return events;
}

void AppEvents::Pump(double time) {
  // The small slack lets an event at 2.0 run in a frame whose summed time came out a hair below
  // 2.0.
  while (next_ < events_.size() && events_[next_].t <= time + 1e-9) {
    const Event& e = events_[next_++];
    if (e.pause)
      engine::Engine::SetApplicationPaused(e.paused);
    else
      engine::MessagingClient::Instance().Deliver({e.from});
  }
}

}  // namespace app
