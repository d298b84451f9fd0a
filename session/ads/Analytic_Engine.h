#pragma once
// The engine's own analytics service on a desktop: each event is one line of "analytics.jsonl" in
// the data folder, flushed at once, values with their kinds:
//   {"t": 12.35, "name": "song_end", "params": {"id": 49, "play_time": 23.45}}
// Past 1 MiB the file moves to "analytics.1.jsonl" (replacing the older one) and a new one starts.
// A write that fails logs one error per run; the game goes on.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/ads/AnalyticBase.h"

namespace game {

class Analytic_Engine : public AnalyticBase {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kRolledFileName = "analytics.1.jsonl";
  static constexpr std::uintmax_t kRollBytes = 1024 * 1024;

  std::string id() const override { return "Analytic_Engine"; }
  void InitializeAnalytics() override;
  void HandleLogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters) override;

  // The line written for an event at real time `t`.
  static std::string EventLine(double t, const std::string& name, const AnalyticParams& parameters);

 private:
  void Write(const std::string& line);
  // Opens the file of the current data folder for appending, when it is not open already.
  bool Open();

  // Kept open between events (an open per event costs more than the event): the file, its path
  // and how many bytes it holds, so the roll needs no look at the disk.
  std::ofstream out_;
  std::filesystem::path openPath_;
  std::uintmax_t bytes_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace game
