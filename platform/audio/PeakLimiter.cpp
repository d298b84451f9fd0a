#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioFormat.h"

namespace engine::audio {

PeakLimiter::PeakLimiter()
    // The attack reaches 99 % of a cut within the look-ahead; the release has a 100 ms time constant.
    : attack_(1.0f - std::exp(std::log(0.01f) / kLookahead)),
      release_(1.0f - std::exp(-1.0f / (0.1f * kOutputRate))) {}

void PeakLimiter::Process(float* frames, int count) {
  for (int i = 0; i < count; ++i) {
    float& l = frames[2 * i];
    float& r = frames[2 * i + 1];
    const float inL = l, inR = r;
    // The sample leaving the delay line now is the one that entered kLookahead frames ago.
    l = delay_[2 * at_];
    r = delay_[2 * at_ + 1];
    delay_[2 * at_] = inL;
    delay_[2 * at_ + 1] = inR;
    const float peak = std::max(std::abs(inL), std::abs(inR));
    loudFrames_ += (peak > kCeiling) - (peaks_[at_] > kCeiling);
    peaks_[at_] = peak;
    at_ = (at_ + 1) % kLookahead;

    // The gain the loudest frame still ahead needs; only searched for while one is too loud.
    float needed = 1.0f;
    if (loudFrames_ > 0) needed = kCeiling / *std::max_element(peaks_.begin(), peaks_.end());
    gain_ += (needed - gain_) * (needed < gain_ ? attack_ : release_);
    // The one-pole attack leaves a sliver above the ceiling on the steepest onsets: clamp it.
    l = std::clamp(l * gain_, -kCeiling, kCeiling);
    r = std::clamp(r * gain_, -kCeiling, kCeiling);
  }
}

}  // namespace engine::audio
