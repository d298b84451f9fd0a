#pragma once
// One analytics back end. AnalyticHelper hands every event to each registered back end; LogEvent
// drops events until analytics has started and reads the parameters into parametersDict, which
// HandleLogEvent of each kind sends on.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// Event parameters alternate keys (text) and values (integer, text or number); an absent value
// (std::monostate) leaves its pair out.
using AnalyticParam = std::variant<std::monostate, int, std::string, double>;
// The pairs taken from one event, in the order given.
using AnalyticParams = std::vector<std::pair<std::string, AnalyticParam>>;

class AnalyticBase {
 public:
  // True once any back end has started.
  static inline bool isInited = false;

  AnalyticParams parametersDict;

  virtual ~AnalyticBase() = default;
  virtual std::string id() const = 0;
  virtual void InitializeAnalytics();
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters);
  virtual void HandleLogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters);

  // Reads key/value pairs: absent values and empty keys are skipped; a key that is not text or is
  // taken twice stops the reading with an error, keeping the pairs read so far.
  static AnalyticParams ReadPairs(const std::vector<AnalyticParam>& parameters, const std::string& id);
  static std::string ValueText(const AnalyticParam& value);

 protected:
  void SetInitialize();
};

}  // namespace game
