#pragma once
// The one entry point for analytics events. With no back end registered an event goes nowhere.
// Start-up calls Init once the remote configuration has had its chance; services that must wait for
// analytics check AnalyticBase::isInited or listen to Analytic_Firebase::OnInited.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "session/ads/AnalyticBase.h"

namespace game {

class AnalyticHelper {
 public:
  // The back ends, registered when the first scene is built; not owned. Init puts in the engine's
  // own (analytics.jsonl) when none has been registered.
  static std::vector<AnalyticBase*> analytics;

  // Starts every back end; the first time also sets AnalyticBase::isInited and raises
  // Analytic_Firebase::OnInited.
  static void Init();
  static void Log(const std::string& name, const std::vector<AnalyticParam>& parameters = {});
};

// The messaging back end's cue: raised once analytics has started.
class Analytic_Firebase {
 public:
  static engine::Event<> OnInited;
};

}  // namespace game
