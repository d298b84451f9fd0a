/*
 * Synthesises a mono sine tick under an exponential decay.
 */
#include "screens/calibration/CalibrationClick.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace game {

engine::AudioClipPtr CalibrationClick::Make() {
  // 0.04 s at 48000 Hz is 1920 frames. That is five decay times, so the level has dropped below 1%
  // where the clip is cut.
  const int frames = static_cast<int>(kSeconds * kRate);
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    samples[static_cast<std::size_t>(i)] =
        0.8f * std::exp(-t / kDecaySeconds) * std::sin(2.0f * std::numbers::pi_v<float> * kPitchHz * t);
  }
  return engine::AudioClip::FromSamples("calibration click", kRate, 1, samples);
}

}  // namespace game
