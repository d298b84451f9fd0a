/*
 * Spreads start-up and events over a static list of raw back-end pointers, two of which point into
 * the service object itself.
 */
#include "session/ads/AnalyticHelper.h"

#include <algorithm>

namespace game {

std::vector<AnalyticBase*> AnalyticHelper::analytics;

void AnalyticHelper::OnSingletonAwake() {
  if (analytics.empty()) analytics = {&firebase_, &engine_};
}

void AnalyticHelper::OnSingletonDestroy() {
  // Removes only this object's own members, whose pointers would dangle in the static list; back
  // ends registered by others stay.
  std::erase_if(analytics,
                [this](const AnalyticBase* backEnd) { return backEnd == &firebase_ || backEnd == &engine_; });
}

void AnalyticHelper::Init() {
  for (AnalyticBase* backEnd : analytics)
    if (backEnd) backEnd->InitializeAnalytics();
}

void AnalyticHelper::Log(const std::string& name, const std::vector<AnalyticParam>& parameters) {
  for (AnalyticBase* backEnd : analytics)
    if (backEnd) backEnd->LogEvent(name, parameters);
}

}  // namespace game
