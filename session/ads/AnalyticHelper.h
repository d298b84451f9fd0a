#pragma once
// The one entry point for analytics events. With no back end registered an event goes nowhere.
#include <string>
#include <vector>

#include "session/ads/AnalyticBase.h"

namespace game {

class AnalyticHelper {
 public:
  // The back ends, registered when the first scene is built; not owned.
  static std::vector<AnalyticBase*> analytics;

  static void Log(const std::string& name, const std::vector<AnalyticParam>& parameters = {});
};

}  // namespace game
