#include "platform/audio/AudioFrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Each frame closes 5 % of the gap to the device: the buffer steps (up to 5.3 ms) move a frame by
// less than 0.3 ms, and a 0.1 % clock drift settles 0.3 ms behind the device.
constexpr double kPull = 0.05;
// Further apart than this, the device was restarted or stalled: jump rather than glide.
constexpr double kResync = 0.25;

}  // namespace

double AudioFrameClock::FrameInterval(double realDeltaSeconds, double deviceSeconds) {
  realDeltaSeconds = std::max(0.0, realDeltaSeconds);
  if (!started_) {
    started_ = true;
    clock_ = deviceSeconds;
    return realDeltaSeconds;
  }
  const double error = deviceSeconds - (clock_ + realDeltaSeconds);
  double interval = std::abs(error) > kResync ? realDeltaSeconds + error : realDeltaSeconds + error * kPull;
  interval = std::max(0.0, interval);  // never back: a clock ahead of the device waits for it
  clock_ += interval;
  return interval;
}

}  // namespace engine
