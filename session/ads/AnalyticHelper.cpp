#include "session/ads/AnalyticHelper.h"

namespace game {

std::vector<AnalyticBase*> AnalyticHelper::analytics;
engine::Event<> Analytic_Firebase::OnInited;

void AnalyticHelper::Init() {
  if (AnalyticBase::isInited) return;
  AnalyticBase::isInited = true;
  Analytic_Firebase::OnInited.Invoke();
}

void AnalyticHelper::Log(const std::string& name, const std::vector<AnalyticParam>& parameters) {
  for (AnalyticBase* backEnd : analytics)
    if (backEnd) backEnd->LogEvent(name, parameters);
}

}  // namespace game
