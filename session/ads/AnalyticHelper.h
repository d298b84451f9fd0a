#pragma once
// The one entry point for analytics events: Log hands each event to every back end's LogEvent, in
// list order. The service object (one per app run) brings the game's two back ends, Firebase and
// the engine's own (analytics.jsonl), and registers them when it wakes unless a list was set
// before; with no back end an event goes nowhere. Start-up calls Init once the remote
// configuration has had its chance; services that must wait for analytics check
// AnalyticBase::isInited or listen to Analytic_Firebase::OnInited.
#include <string>
#include <vector>

#include "platform/core/SingletonComponent.h"
#include "session/ads/AnalyticBase.h"
#include "session/ads/Analytic_Engine.h"
#include "session/ads/Analytic_Firebase.h"

namespace game {

class AnalyticHelper : public engine::SingletonComponent<AnalyticHelper> {
 public:
  // The back ends, in order; not owned.
  static std::vector<AnalyticBase*> analytics;

  // Starts every back end, in list order.
  static void Init();
  static void Log(const std::string& name, const std::vector<AnalyticParam>& parameters = {});

 protected:
  void OnSingletonAwake() override;
  void OnSingletonDestroy() override;

 private:
  Analytic_Firebase firebase_;
  Analytic_Engine engine_;
};

}  // namespace game
