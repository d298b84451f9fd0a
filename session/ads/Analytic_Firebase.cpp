/*
 * Starts Firebase analytics once the dependency check allows it and forwards events as cleaned
 * text. InitializeAnalytics either runs DoInit at once or leaves it to a subscription on the
 * configuration service. For an event, the base class first fills parametersDict, and every key
 * and value then passes through ValidateFirebaseName.
 */
#include "session/ads/Analytic_Firebase.h"

#include "platform/services/FirebaseAnalyticsSimulator.h"
#include "platform/storage/AppInfo.h"
#include "session/config/RemoteConfigService.h"

namespace game {

using engine::FirebaseAnalyticsSimulator;

engine::Event<> Analytic_Firebase::OnInited;

void Analytic_Firebase::InitializeAnalytics() {
  AnalyticBase::InitializeAnalytics();
  deviceUniqueID = engine::AppInfo::DeviceId();
  const RemoteConfigService* config = RemoteConfigService::Instance;
  if (!config || config->checkAndFixDependenciesCompleted) {
    DoInit();
    return;
  }
  // The status is ignored, so analytics starts even after a failed check; dropping the
  // subscription makes this a single start.
  dependencies_ = RemoteConfigService::OnCheckAndFixDependenciesCompleted.Subscribe(this, [this](int) {
    dependencies_.Reset();
    DoInit();
  });
}

void Analytic_Firebase::DoInit() {
  FirebaseAnalyticsSimulator::SetAnalyticsCollectionEnabled(true);
  FirebaseAnalyticsSimulator::SetUserId(deviceUniqueID);
  SetInitialize();
  // Raised last, so listeners already find isInited true and the user id set.
  OnInited.Invoke();
}

void Analytic_Firebase::SetUserProperty(const std::string& segmentName, const std::string& value) {
  FirebaseAnalyticsSimulator::SetUserProperty(segmentName, value);
}

void Analytic_Firebase::HandleLogEvent(const std::string& name,
                                       const std::vector<AnalyticParam>& parameters) {
  AnalyticBase::HandleLogEvent(name, parameters);
  FirebaseAnalyticsSimulator::TextParams texts;
  texts.reserve(parametersDict.size());
  for (const auto& [key, value] : parametersDict)
    texts.emplace_back(ValidateFirebaseName(key), ValidateFirebaseName(ValueText(value)));
  FirebaseAnalyticsSimulator::LogEvent(ValidateFirebaseName(name), texts);
}

// Trims the ends and replaces inner spaces and hyphens: " song-end now " becomes "song_end_now".
// Text of whitespace alone becomes empty.
std::string Analytic_Firebase::ValidateFirebaseName(const std::string& inputStr) {
  constexpr const char* kSpace = " \t\r\n\v\f";
  const std::size_t first = inputStr.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  std::string out = inputStr.substr(first, inputStr.find_last_not_of(kSpace) - first + 1);
  for (char& c : out)
    if (c == ' ' || c == '-') c = '_';
  return out;
}

}  // namespace game
