#pragma once
// One pass of the calibration: a steady beat at kBpm from a start time, and the player's taps along
// it. Each tap is measured against the nearest beat (negative: early); after kTaps taps the pass is
// done, and its figure is the mean of the last kCounted, so the first taps, while the player finds
// the beat, do not count.
#include <array>
#include <optional>

namespace game {

class CalibrationPass {
 public:
  static constexpr double kBpm = 100.0;
  static constexpr double kBeatSeconds = 60.0 / kBpm;  // 0.6 s
  static constexpr int kTaps = 16;
  static constexpr int kCounted = 12;

  CalibrationPass() = default;
  // The first beat is at firstBeat seconds on the game clock.
  explicit CalibrationPass(double firstBeat) : firstBeat_(firstBeat) {}

  // The time of beat k (0 is the first).
  double BeatTime(int k) const { return firstBeat_ + k * kBeatSeconds; }
  // The first beat at or after `time` (0 before the first beat).
  int NextBeat(double time) const;
  // A tap at `time`: its error in milliseconds against the nearest beat; none (not taken) once the
  // pass is done or more than half a beat before its first beat.
  std::optional<float> Tap(double time);
  int Taps() const { return taps_; }
  bool Done() const { return taps_ >= kTaps; }
  // The mean of the last kCounted taps' errors, rounded to a millisecond; none before the pass is done.
  std::optional<int> ResultMs() const;

 private:
  double firstBeat_ = 0.0;
  int taps_ = 0;
  std::array<float, kTaps> errors_{};
};

}  // namespace game
