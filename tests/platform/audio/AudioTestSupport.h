#pragma once
// Small signal tools shared by the audio tests: generated clips and measurements of rendered output.
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"

namespace audiotest {

inline engine::AudioClipPtr Sine(double hz, double seconds, int rate = 48000, float amplitude = 0.5f) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] =
        amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return engine::AudioClip::FromSamples("sine", rate, 1, s);
}

inline engine::AudioClipPtr Constant(float level, double seconds, int rate = 48000) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate), level);
  return engine::AudioClip::FromSamples("constant", rate, 1, s);
}

// Renders `frames` frames of the external-output engine; returns the left channel.
inline std::vector<float> RenderLeft(int frames) {
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
  for (int done = 0; done < frames; done += 256) {
    const int n = std::min(256, frames - done);
    engine::AudioEngine::Render(stereo.data() + done * 2, n);
  }
  std::vector<float> left(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
  return left;
}

// Index of the first sample whose magnitude exceeds `threshold`, or -1.
inline long FirstAbove(const std::vector<float>& s, float threshold) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i]) > threshold) return static_cast<long>(i);
  return -1;
}

// The strongest frequency between lo and hi Hz (0.05 % steps) over s[begin, end), by a plain DFT.
inline double PeakFrequency(const std::vector<float>& s, std::size_t begin, std::size_t end, double lo,
                            double hi, int rate = 48000) {
  double best = lo, bestPower = -1.0;
  for (double f = lo; f <= hi; f *= 1.0005) {
    double re = 0.0, im = 0.0;
    const double w = 2.0 * std::numbers::pi * f / rate;
    for (std::size_t i = begin; i < end; ++i) {
      re += s[i] * std::cos(w * static_cast<double>(i));
      im += s[i] * std::sin(w * static_cast<double>(i));
    }
    if (re * re + im * im > bestPower) {
      bestPower = re * re + im * im;
      best = f;
    }
  }
  return best;
}

// Energy left in s[begin, end) after removing the best-fitting sinusoid at `hz`, relative to the total.
inline double ResidualRatio(const std::vector<float>& s, std::size_t begin, std::size_t end, double hz,
                            int rate = 48000) {
  const double w = 2.0 * std::numbers::pi * hz / rate;
  double sc = 0, cc = 0, ss = 0, xs = 0, xc = 0, total = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const double c = std::cos(w * static_cast<double>(i)), n = std::sin(w * static_cast<double>(i));
    cc += c * c;
    ss += n * n;
    sc += n * c;
    xc += s[i] * c;
    xs += s[i] * n;
    total += static_cast<double>(s[i]) * s[i];
  }
  const double det = cc * ss - sc * sc;
  const double a = (xc * ss - xs * sc) / det, b = (xs * cc - xc * sc) / det;
  double residual = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const double e =
        s[i] - a * std::cos(w * static_cast<double>(i)) - b * std::sin(w * static_cast<double>(i));
    residual += e * e;
  }
  return residual / total;
}

// The decay time (RT60) of an impulse response, from its Schroeder energy decay curve: the time the
// backward-integrated energy takes to fall from -5 dB to -25 dB, times three (60 dB at that slope).
// 0 when the energy never falls that far within `s`, or there is none.
inline double DecayTime(const std::vector<float>& s, int rate = 48000) {
  std::vector<double> remaining(s.size() + 1, 0.0);
  for (std::size_t i = s.size(); i-- > 0;) remaining[i] = remaining[i + 1] + static_cast<double>(s[i]) * s[i];
  if (remaining[0] <= 0.0) return 0.0;
  const auto firstBelow = [&](double dB) {
    const double level = remaining[0] * std::pow(10.0, dB / 10.0);
    for (std::size_t i = 0; i < s.size(); ++i)
      if (remaining[i] <= level) return static_cast<double>(i);
    return -1.0;
  };
  const double from = firstBelow(-5.0), to = firstBelow(-25.0);
  return from < 0.0 || to < 0.0 ? 0.0 : (to - from) * 3.0 / rate;
}

}  // namespace audiotest
