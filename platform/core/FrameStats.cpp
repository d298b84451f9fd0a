/*
 * Keeps a histogram of work times for each frame kind and answers percentiles from it without
 * storing single frames. Record only updates counters; Of does the searching and converts seconds
 * to milliseconds. ToJson and Table both read through Of, so the two reports rest on the same
 * figures.
 */
#include "platform/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

nlohmann::ordered_json SummaryJson(const FrameStats::Summary& s) {
  // Three decimals of a millisecond are kept: 16.66667 becomes 16.667.
  auto ms = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  nlohmann::ordered_json j;
  j["frames"] = s.frames;
  j["p50Ms"] = ms(s.p50Ms);
  j["p99Ms"] = ms(s.p99Ms);
  j["maxMs"] = ms(s.maxMs);
  j["missedRefresh"] = s.missedRefresh;
  return j;
}

}  // namespace

FrameStats::FrameStats(double refreshSeconds) : refreshSeconds_(refreshSeconds) {}

void FrameStats::Record(FrameKind kind, double workSeconds, double presentIntervalSeconds) {
  Tally& p = kinds_[static_cast<std::size_t>(kind)];
  const double work = std::max(0.0, workSeconds);
  // The cap is applied while the value is still a double, so a huge time never reaches the integer
  // cast; 300 ms would be bucket 30000 and lands in 24999.
  const auto bucket = static_cast<std::size_t>(std::min<double>(kBuckets - 1, work / kBucketSeconds));
  ++p.buckets[bucket];
  ++p.frames;
  p.maxSeconds = std::max(p.maxSeconds, work);
  // At 60 Hz the limit is 25 ms. The first frame's interval of 0 never counts, and a refresh of 0
  // turns the count off.
  if (refreshSeconds_ > 0 && presentIntervalSeconds > kMissedRefreshFactor * refreshSeconds_) ++p.missed;
}

// The upper edge of the bucket holding the frame at that rank: never better than the truth.
double FrameStats::Percentile(const Tally& phase, double fraction) const {
  if (phase.frames == 0) return 0;
  // Ranks start at 1 and round up: the median of 5 frames is the 3rd, since 2.5 becomes 3.
  const auto rank = static_cast<std::int64_t>(std::ceil(fraction * static_cast<double>(phase.frames)));
  std::int64_t seen = 0;
  for (int i = 0; i < kBuckets; ++i) {
    seen += phase.buckets[static_cast<std::size_t>(i)];
    // A single 12 us frame is found in bucket 1, whose upper edge is 20 us; taking the smaller of
    // edge and maximum gives 12 us.
    if (seen < std::max<std::int64_t>(1, rank)) continue;
    // The last bucket holds every frame beyond the buckets' reach: the longest of them is the answer.
    return i == kBuckets - 1 ? phase.maxSeconds : std::min((i + 1) * kBucketSeconds, phase.maxSeconds);
  }
  return phase.maxSeconds;
}

FrameStats::Summary FrameStats::Of(FrameKind kind) const {
  const Tally& p = kinds_[static_cast<std::size_t>(kind)];
  Summary s;
  s.frames = p.frames;
  s.p50Ms = Percentile(p, 0.50) * 1000.0;
  s.p99Ms = Percentile(p, 0.99) * 1000.0;
  s.maxMs = p.maxSeconds * 1000.0;
  s.missedRefresh = p.missed;
  return s;
}

nlohmann::ordered_json FrameStats::ToJson() const {
  nlohmann::ordered_json j;
  j["refreshMs"] = std::round(refreshSeconds_ * 1e6) / 1000.0;
  j["play"] = SummaryJson(Of(FrameKind::Play));
  j["menus"] = SummaryJson(Of(FrameKind::Menus));
  return j;
}

std::string FrameStats::Table() const {
  std::string out;
  char line[160];
  std::snprintf(line, sizeof line, "main-thread time per frame (refresh %.2f ms)\n",
                refreshSeconds_ * 1000.0);
  out += line;
  std::snprintf(line, sizeof line, "%-6s %8s %9s %9s %9s %14s\n", "", "frames", "p50 ms", "p99 ms", "max ms",
                "missed refresh");
  out += line;
  for (const auto& [name, phase] :
       {std::pair{"play", FrameKind::Play}, std::pair{"menus", FrameKind::Menus}}) {
    const Summary s = Of(phase);
    std::snprintf(line, sizeof line, "%-6s %8lld %9.2f %9.2f %9.2f %14lld\n", name,
                  static_cast<long long>(s.frames), s.p50Ms, s.p99Ms, s.maxMs,
                  static_cast<long long>(s.missedRefresh));
    out += line;
  }
  return out;
}

}  // namespace engine
