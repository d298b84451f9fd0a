#pragma once
// Plays every tween: owns the pool of tween records and advances the root tweens once a frame from
// the engine's AfterUpdate phase (after Update and routines, before LateUpdate). Sequences move
// their nested tweens themselves. Records are reused, so running tweens allocate nothing per frame.
#include <functional>

#include "platform/tween/TweenCore.h"

namespace engine {

class TweenRunner {
 public:
  // A fresh record, playing from the next tween update.
  static TweenCore* Create();
  // Shows the tween at `position` seconds from its creation (delay included); +infinity is its end,
  // also for a tween that loops for ever. Runs its start, update and complete callbacks.
  static void GoTo(TweenCore& tween, double position);
  // Stops a root tween: with complete, it first jumps to its end. Nested tweens live and die with
  // their sequence.
  static void Kill(TweenCore& tween, bool complete);
  // Kills every root tween that `match` accepts; returns how many. Those whose target is already
  // destroyed end without callbacks.
  static int KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete);
  // Whether a live root tween, its target alive, is accepted by `match`.
  static bool Any(const std::function<bool(const TweenCore&)>& match);
  // The frame step: advances root tweens by the scaled or unscaled frame time.
  static void Update();

 private:
  static void InstallHooks();
  static void Show(TweenCore& tween, int loop, double fraction);
  static void MoveTimeline(TweenCore& sequence, int loop, double position);
  static void Sweep(TweenCore& sequence, double from, double to);
  static void Rewind(TweenCore& sequence);
  static void Drop(TweenCore& tween);
  static void Collect();
  static void Recycle(TweenCore& tween);
};

}  // namespace engine
