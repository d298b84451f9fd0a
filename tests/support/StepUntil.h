#pragma once

// Stepping the engine until something has happened, for tests: one frame of 1/60 s at a time on the
// stepped clock, never a sleep.

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"

namespace testsupport {

inline constexpr double kStepFrame = 1.0 / 60.0;

// How far StepUntil may step.
class StepLimit {
 public:
  // At most `n` frames: the condition follows from the stepped clock alone, so running out of
  // frames is a failure of the code under test.
  static constexpr StepLimit Frames(long n) { return StepLimit(n); }
  // The condition waits on another thread (a curl worker, a decoder, a file loader), which no frame
  // count bounds: frames are stepped until it holds. The wall-clock bound only keeps a broken build
  // from hanging the suite; a working one never comes near it (decoding 20 s of MP3 under the
  // sanitizers on two busy cores takes a few seconds).
  static constexpr StepLimit OtherThread() { return StepLimit(kUnbounded); }

  static constexpr std::chrono::seconds kBrokenBuildBound{60};

  bool waitsOnOtherThread() const { return frames_ == kUnbounded; }
  long frames() const { return frames_; }

 private:
  static constexpr long kUnbounded = -1;
  explicit constexpr StepLimit(long frames) : frames_(frames) {}
  long frames_;
};

// Steps frames until `done()` holds and tells whether it does; steps none when it already holds.
template <class Done>
bool StepUntil(Done done, StepLimit limit) {
  const auto giveUp = std::chrono::steady_clock::now() + StepLimit::kBrokenBuildBound;
  for (long frame = 0; !done(); ++frame) {
    if (limit.waitsOnOtherThread() ? std::chrono::steady_clock::now() > giveUp : frame >= limit.frames())
      return false;
    engine::Engine::Step(kStepFrame);
    if (limit.waitsOnOtherThread()) std::this_thread::yield();  // two cores: let the worker run
  }
  return true;
}

}  // namespace testsupport
