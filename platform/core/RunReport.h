#pragma once
// What a run leaves behind for tests and tools (--report FILE.json): any part of the game may add
// its section; the host writes the file when the run ends.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class RunReport {
 public:
  static nlohmann::ordered_json& Root();
  // Appends an entry to the array under `key`, creating it on first use.
  static void Append(const std::string& key, nlohmann::ordered_json entry);
  // Writes the report; false with an error log when the file cannot be written.
  static bool WriteTo(const std::string& path);
  static void Clear();
  // Whether a report will be written (--report): a copy that only the report needs, as of every
  // analytics event, is made only then.
  static bool wanted;
};

}  // namespace engine
