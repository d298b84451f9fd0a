#pragma once
// The one clock of the game. The frame loop hands in each frame's real interval; nothing else reads
// the system clock, so tests step time by hand and never sleep.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime;          // scaled seconds of this frame
  static float unscaledDeltaTime;  // real seconds of this frame
  static float smoothDeltaTime;    // deltaTime smoothed over recent frames
  static float timeScale;          // 0 pauses scaled time; tweens and routines on real time go on
  static double time;              // scaled seconds since start
  static double unscaledTime;      // real seconds since start
  static double realtimeSinceStartup;
  static std::int64_t frameCount;

  // Called once per frame by the frame loop, before any component runs.
  static void Advance(double realDeltaSeconds);
  // Back to the start state (tests, and a new headless run).
  static void Reset();
};

}  // namespace engine
