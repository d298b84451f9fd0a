#pragma once
// The player's two latency figures in milliseconds, kept in the settings store and read once per run.
// audioMs > 0: the sound device plays that late, so taps made to the sound land that late and are
// judged against the due time moved by as much. visualMs > 0: the display shows that late, so tiles
// are drawn that much further on (closer to the music line) than their song time puts them.
#include <string_view>

namespace game {

struct TimingOffsets {
  static constexpr std::string_view kAudioKey = "timing.audioOffsetMs";
  static constexpr std::string_view kVisualKey = "timing.visualOffsetMs";
  // Half a beat at 60 BPM: a larger figure is a damaged store or a mis-tapped calibration, not latency.
  static constexpr int kLimitMs = 500;

  int audioMs = 0;
  int visualMs = 0;

  // Both figures from the settings store; one outside +-kLimitMs is clamped, logged.
  static TimingOffsets Read();
  // Both figures into the settings store (clamped as Read clamps); the caller saves the store.
  static void Write(TimingOffsets offsets);
  static int Clamp(int ms);

  // World units a tile moves at `speed` (units per second) in `ms` milliseconds.
  static float Distance(int ms, float speed) { return static_cast<float>(ms) * 0.001f * speed; }

  bool operator==(const TimingOffsets&) const = default;
};

}  // namespace game
