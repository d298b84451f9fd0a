#include "session/ads/AnalyticHelper.h"

namespace game {

std::vector<AnalyticBase*> AnalyticHelper::analytics;

void AnalyticHelper::Log(const std::string& name, const std::vector<AnalyticParam>& parameters) {
  for (AnalyticBase* backEnd : analytics)
    if (backEnd) backEnd->LogEvent(name, parameters);
}

}  // namespace game
