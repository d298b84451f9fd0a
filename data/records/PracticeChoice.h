#pragma once
// What the player chose for a practice run: the speed (50 % to 100 % in 10 % steps), a section of
// whole bars from A to B (both played; no B: to the song's end), whether the section repeats, and
// wait mode (tiles stop at the music line until tapped, a wrong tap only shows the right lane). A run
// with a choice is a practice run: it earns no best and no diamonds.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game {

struct PracticeChoice {
  static constexpr int kMinSpeedPercent = 50;
  static constexpr int kMaxSpeedPercent = 100;
  static constexpr int kSpeedStepPercent = 10;

  int speedPercent = kMaxSpeedPercent;
  int barA = 0;             // first bar played, counted from 0
  std::optional<int> barB;  // last bar played; none: the song's last bar
  bool loop = false;
  bool wait = false;

  float Speed() const { return static_cast<float>(speedPercent) / 100.0f; }
  // The nearest allowed speed at or below `percent` (50 at least).
  static int SnapSpeed(int percent);
  // Reads "speed=50,bars=2-5,loop,wait" (any part may be left out; bars count from 1 as the strip
  // shows them); nullopt with `error` set on anything else.
  static std::optional<PracticeChoice> Parse(const std::string& text, std::string* error);
  // The choice as run reports show it (bars from 1).
  nlohmann::ordered_json ToJson() const;
};

}  // namespace game
