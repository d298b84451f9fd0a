#include "screens/calibration/CalibrationPass.h"

#include <algorithm>
#include <cmath>

namespace game {

int CalibrationPass::NextBeat(double time) const {
  return std::max(0, static_cast<int>(std::ceil((time - firstBeat_) / kBeatSeconds - 1e-9)));
}

std::optional<float> CalibrationPass::Tap(double time) {
  // Done, or more than half a beat before the first: a tap no beat asked for (during the lead-in).
  if (Done() || time < firstBeat_ - kBeatSeconds / 2) return std::nullopt;
  const int nearest = std::max(0, static_cast<int>(std::lround((time - firstBeat_) / kBeatSeconds)));
  const float error = static_cast<float>((time - BeatTime(nearest)) * 1000.0);
  errors_[static_cast<std::size_t>(taps_++)] = error;
  return error;
}

std::optional<int> CalibrationPass::ResultMs() const {
  if (!Done()) return std::nullopt;
  double sum = 0.0;
  for (int i = kTaps - kCounted; i < kTaps; ++i) sum += errors_[static_cast<std::size_t>(i)];
  return static_cast<int>(std::lround(sum / kCounted));
}

}  // namespace game
