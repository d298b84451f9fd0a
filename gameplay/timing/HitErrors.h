#pragma once
// The errors of a run's taps in milliseconds (negative: early): how many, their mean, their spread
// (standard deviation) and a histogram of kBins bins kBinMs wide centred on 0, the two outer bins
// taking everything beyond. Running sums only, so a tap allocates nothing however long the run.
#include <array>

namespace game {

class HitErrors {
 public:
  static constexpr int kBins = 11;
  static constexpr int kBinMs =
      25;  // 11 x 25 ms: the middle bin is +-12.5 ms, the outer ones beyond 112.5 ms

  // The run being played, or the last one played: cleared when a run starts, read by the result screen.
  static HitErrors& CurrentRun();

  void Add(float ms);
  void Clear();
  int Count() const { return count_; }
  // 0 without taps.
  float MeanMs() const;
  // The population standard deviation; 0 below two taps.
  float SpreadMs() const;
  const std::array<int, kBins>& Bins() const { return bins_; }
  // The bin an error falls in.
  static int BinOf(float ms);

 private:
  int count_ = 0;
  // Welford's running mean and sum of squared distances: no loss of precision over a long run.
  double mean_ = 0.0;
  double squares_ = 0.0;
  std::array<int, kBins> bins_{};
};

}  // namespace game
