#pragma once
// The master bus's limiter: many loud voices (velocity 127 plays at about 1.095) sum well past full
// scale, and the output must neither wrap nor clip hard. A 1 ms look-ahead lets the gain come down
// smoothly before a peak arrives; it recovers over about 100 ms. Audio thread; no allocation.
#include <array>

namespace engine::audio {

class PeakLimiter {
 public:
  // 48 frames (1 ms at 48 kHz) of look-ahead: the delay every sample goes through.
  static constexpr int kLookahead = 48;
  // -0.2 dBFS: the loudest sample level the limiter lets out.
  static constexpr float kCeiling = 0.977f;

  PeakLimiter();
  // Limits `frames` stereo frames in place.
  void Process(float* frames, int count);
  float gain() const { return gain_; }

 private:
  std::array<float, kLookahead * 2> delay_{};
  std::array<float, kLookahead> peaks_{};  // per-frame peak of the frames in the delay line
  int loudFrames_ = 0;                     // how many of them are above the ceiling
  int at_ = 0;
  float gain_ = 1.0f;
  float attack_;
  float release_;
};

}  // namespace engine::audio
