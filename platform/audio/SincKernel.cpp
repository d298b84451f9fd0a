#include "platform/audio/SincKernel.h"

#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {

// Kaiser window, beta 7: about 70 dB stopband, a transition of about a quarter of the band at 32 taps.
constexpr double kBeta = 7.0;
// The passband ends at 86 % of the lower of the two Nyquist frequencies, so the transition band is
// finished before it (images and aliases are attenuated by the full stopband).
constexpr double kCutoff = 0.86;

double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 30; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

}  // namespace

const SincKernel& SincKernel::Instance() {
  static const SincKernel kernel;
  return kernel;
}

SincKernel::SincKernel() {
  const double norm = BesselI0(kBeta);
  for (std::size_t b = 0; b < kBucketSteps.size(); ++b) {
    const double fc = kCutoff / kBucketSteps[b];  // as a fraction of the input's Nyquist frequency
    auto& table = tables_[b];
    table.resize((static_cast<std::size_t>(kPhases) + 1) * static_cast<std::size_t>(kTaps));
    for (int p = 0; p <= kPhases; ++p) {
      const double frac = static_cast<double>(p) / kPhases;
      double sum = 0.0;
      float* row = table.data() + p * kTaps;
      for (int t = 0; t < kTaps; ++t) {
        const double x = t - (kHalf - 1) - frac;  // distance of tap t from the read position
        const double r = x / kHalf;
        const double window = std::abs(r) >= 1.0 ? 0.0 : BesselI0(kBeta * std::sqrt(1.0 - r * r)) / norm;
        const double arg = std::numbers::pi * fc * x;
        const double sinc = x == 0.0 ? 1.0 : std::sin(arg) / arg;
        row[t] = static_cast<float>(window * sinc);
        sum += row[t];
      }
      for (int t = 0; t < kTaps; ++t) row[t] = static_cast<float>(row[t] / sum);  // unity gain at DC
    }
  }
}

int SincKernel::BucketFor(double step) const {
  for (std::size_t b = 0; b < kBucketSteps.size(); ++b)
    if (step <= kBucketSteps[b] + 1e-9) return static_cast<int>(b);
  return static_cast<int>(kBucketSteps.size()) - 1;
}

template <class Sample>
float SincKernel::Mono(const Sample* first, double frac, int bucket, float unit) const {
  const double phase = frac * kPhases;
  const int p = static_cast<int>(phase);
  const float mix = static_cast<float>(phase - p);
  const float* a = Row(bucket, p);
  const float* b = a + kTaps;
  float acc = 0.0f;
  for (int t = 0; t < kTaps; ++t) acc += (a[t] + mix * (b[t] - a[t])) * static_cast<float>(first[t]);
  return acc / unit;
}

template <class Sample>
void SincKernel::Stereo(const Sample* first, double frac, int bucket, float& left, float& right,
                        float unit) const {
  const double phase = frac * kPhases;
  const int p = static_cast<int>(phase);
  const float mix = static_cast<float>(phase - p);
  const float* a = Row(bucket, p);
  const float* b = a + kTaps;
  float l = 0.0f, r = 0.0f;
  for (int t = 0; t < kTaps; ++t) {
    const float k = a[t] + mix * (b[t] - a[t]);
    l += k * static_cast<float>(first[2 * t]);
    r += k * static_cast<float>(first[2 * t + 1]);
  }
  left = l / unit;
  right = r / unit;
}

template float SincKernel::Mono(const float*, double, int, float) const;
template float SincKernel::Mono(const std::int16_t*, double, int, float) const;
template void SincKernel::Stereo(const float*, double, int, float&, float&, float) const;
template void SincKernel::Stereo(const std::int16_t*, double, int, float&, float&, float) const;

}  // namespace engine::audio
