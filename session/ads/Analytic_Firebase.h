#pragma once
// The Firebase back end: starts once the remote configuration's dependency check is done (at once
// when it is, or when there is no such service), then turns collection on, sets the user id to the
// device id and raises OnInited. Each event goes to the service with its names and text values made
// valid: trimmed, blanks and hyphens turned into underscores.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "session/ads/AnalyticBase.h"

namespace game {

class Analytic_Firebase : public AnalyticBase {
 public:
  // Raised when Firebase Analytics is ready (the messaging service waits for it).
  static engine::Event<> OnInited;

  std::string deviceUniqueID;

  std::string id() const override { return "Analytic_Firebase"; }
  void InitializeAnalytics() override;
  void DoInit();
  void SetUserProperty(const std::string& segmentName, const std::string& value);
  void HandleLogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters) override;

  static std::string ValidateFirebaseName(const std::string& inputStr);

 private:
  engine::Subscription dependencies_;
};

}  // namespace game
