#include "session/ads/AnalyticHelper.h"

#include "session/ads/Analytic_Engine.h"

namespace game {

std::vector<AnalyticBase*> AnalyticHelper::analytics;
engine::Event<> Analytic_Firebase::OnInited;

void AnalyticHelper::Init() {
  static Analytic_Engine engineBackEnd;
  if (analytics.empty()) analytics.push_back(&engineBackEnd);
  const bool first = !AnalyticBase::isInited;
  for (AnalyticBase* backEnd : analytics)
    if (backEnd) backEnd->InitializeAnalytics();
  if (!first) return;
  AnalyticBase::isInited = true;
  Analytic_Firebase::OnInited.Invoke();
}

void AnalyticHelper::Log(const std::string& name, const std::vector<AnalyticParam>& parameters) {
  for (AnalyticBase* backEnd : analytics)
    if (backEnd) backEnd->LogEvent(name, parameters);
}

}  // namespace game
