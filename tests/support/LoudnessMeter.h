#pragma once
// Integrated loudness after ITU-R BS.1770-4, in LUFS: each channel K-weighted (a high shelf, then a
// high pass, designed for the signal's rate), mean squares over 400 ms blocks every 100 ms, the blocks
// below -70 LUFS dropped, then those more than 10 LU below the mean of the rest. Channels weigh 1
// (left and right). Silence reads kSilence.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace testsupport {

class LoudnessMeter {
 public:
  static constexpr double kSilence = -200.0;

  // `interleaved` holds frames of `channels` samples at `rate` Hz.
  static double Integrated(std::span<const float> interleaved, int channels, int rate) {
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    // Per channel, the K-weighted energy of every 100 ms step.
    const std::size_t step = static_cast<std::size_t>(rate) / 10;
    std::vector<double> stepEnergy(frames / step, 0.0);
    for (int c = 0; c < channels; ++c) {
      Biquad shelf = Shelf(rate), highPass = HighPass(rate);
      for (std::size_t i = 0; i < stepEnergy.size() * step; ++i) {
        const double y = highPass.Filter(shelf.Filter(interleaved[i * channels + c]));
        stepEnergy[i / step] += y * y;
      }
    }
    // 400 ms blocks overlapping by 75 %: four steps each.
    std::vector<double> blocks;
    for (std::size_t s = 0; s + 4 <= stepEnergy.size(); ++s)
      blocks.push_back((stepEnergy[s] + stepEnergy[s + 1] + stepEnergy[s + 2] + stepEnergy[s + 3]) /
                       static_cast<double>(4 * step));
    const double absolute = Power(-70.0);
    const double relative = Power(Loudness(MeanAbove(blocks, absolute)) - 10.0);
    const double mean = MeanAbove(blocks, std::max(absolute, relative));
    return mean > 0.0 ? Loudness(mean) : kSilence;
  }

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Filter(double x) {
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      return y;
    }
  };

  // The standard's own filter constants, taken to any rate through the bilinear transform.
  static Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  static Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }

  static double Loudness(double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : kSilence; }
  static double Power(double loudness) { return std::pow(10.0, (loudness + 0.691) / 10.0); }
  static double MeanAbove(const std::vector<double>& blocks, double gate) {
    double sum = 0.0;
    int count = 0;
    for (double b : blocks)
      if (b > gate) sum += b, ++count;
    return count ? sum / count : 0.0;
  }
};

}  // namespace testsupport
