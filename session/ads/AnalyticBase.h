#pragma once
// One analytics back end. AnalyticHelper hands every event to each registered back end.
#include <string>
#include <variant>
#include <vector>

namespace game {

// Event parameters alternate keys (text) and values (integer, text or number).
using AnalyticParam = std::variant<int, std::string, double>;

class AnalyticBase {
 public:
  // True once analytics has started (AnalyticHelper::Init).
  static inline bool isInited = false;

  virtual ~AnalyticBase() = default;
  virtual std::string id() const = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters) = 0;
};

}  // namespace game
