#pragma once
// Band-limited interpolation for resampling: a 32-tap Kaiser-windowed sinc, tabulated at 256
// fractional phases (linearly interpolated between them). Reading faster than the output rate
// (step > 1) lowers the cutoff to the output's band, so a sample played at 1.2 does not alias.
// The tables are built once, on the first call to Instance(), from the main thread.
#include <array>
#include <cstdint>
#include <vector>

namespace engine::audio {

class SincKernel {
 public:
  static constexpr int kTaps = 32;
  static constexpr int kHalf = kTaps / 2;  // taps before and after the read position
  static constexpr int kPhases = 256;

  static const SincKernel& Instance();

  // The table for reading `step` input frames per output frame.
  int BucketFor(double step) const;
  // One output frame from kTaps input frames starting at `first` (the frame kHalf - 1 before the
  // read position), `frac` in [0, 1) past it. Mono reads one channel, stereo two interleaved.
  // Samples (float or 16-bit) count `unit` to full scale.
  template <class Sample>
  float Mono(const Sample* first, double frac, int bucket, float unit = 1.0f) const;
  template <class Sample>
  void Stereo(const Sample* first, double frac, int bucket, float& left, float& right,
              float unit = 1.0f) const;

 private:
  SincKernel();
  const float* Row(int bucket, int phase) const { return tables_[bucket].data() + phase * kTaps; }

  static constexpr std::array<double, 9> kBucketSteps{1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, 4.0};
  std::array<std::vector<float>, kBucketSteps.size()> tables_;
};

}  // namespace engine::audio
