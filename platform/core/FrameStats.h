#pragma once
// The main thread's time per frame and the frames that missed their refresh, kept apart for play
// (tiles moving) and for everything else. Times go into 10 us buckets up to 250 ms, so recording
// never allocates and a session of any length costs the same 200 KB.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

enum class FrameKind { Menus, Play };

class FrameStats {
 public:
  static constexpr double kBucketSeconds = 10e-6;
  static constexpr int kBuckets = 25000;  // 250 ms; longer frames land in the last bucket but keep max
  // A present interval this many refreshes long skipped at least one refresh.
  static constexpr double kMissedRefreshFactor = 1.5;

  struct Summary {
    std::int64_t frames = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
    std::int64_t missedRefresh = 0;  // frames shown one refresh or more late
  };

  explicit FrameStats(double refreshSeconds = 1.0 / 60.0);
  void SetRefreshInterval(double seconds) { refreshSeconds_ = seconds; }
  double refreshInterval() const { return refreshSeconds_; }

  // One frame: the main thread's work on it and the time since the previous frame was presented
  // (0 for the first frame).
  void Record(FrameKind kind, double workSeconds, double presentIntervalSeconds);
  Summary Of(FrameKind kind) const;

  // {"refreshMs", "play": {...}, "menus": {...}} for the run report.
  nlohmann::ordered_json ToJson() const;
  // The same as a table for people.
  std::string Table() const;

 private:
  struct Tally {
    std::vector<std::uint32_t> buckets = std::vector<std::uint32_t>(kBuckets, 0);
    std::int64_t frames = 0;
    double maxSeconds = 0;
    std::int64_t missed = 0;
  };
  double Percentile(const Tally& phase, double fraction) const;

  double refreshSeconds_;
  std::array<Tally, 2> kinds_;
};

}  // namespace engine
