/*
 * Folds each tap into running totals from which mean and spread are computed on demand.
 */
#include "gameplay/timing/HitErrors.h"

#include <algorithm>
#include <cmath>

namespace game {

HitErrors& HitErrors::CurrentRun() {
  static HitErrors run;
  return run;
}

void HitErrors::Add(float ms) {
  // One NaN or infinity would spoil the mean for the rest of the run.
  if (!std::isfinite(ms)) return;
  ++count_;
  const double delta = ms - mean_;
  mean_ += delta / count_;
  // Needs both the old and the new mean, so it must follow the update.
  squares_ += delta * (ms - mean_);
  ++bins_[BinOf(ms)];
}

void HitErrors::Clear() {
  *this = HitErrors{};
}

float HitErrors::MeanMs() const {
  return static_cast<float>(mean_);
}

float HitErrors::SpreadMs() const {
  return count_ < 2 ? 0.0f : static_cast<float>(std::sqrt(squares_ / count_));
}

int HitErrors::BinOf(float ms) {
  const float fromLowEdge = ms + kBins * kBinMs * 0.5f;
  // 30 ms gives 167.5 / 25 = 6.7, so bin 6.
  const int bin = static_cast<int>(std::floor(fromLowEdge / kBinMs));
  return std::clamp(bin, 0, kBins - 1);
}

}  // namespace game
