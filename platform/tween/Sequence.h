#pragma once
// A timeline of tweens and callbacks played as one tween: it can be delayed, looped, eased (default
// Linear), paused and killed like any other. Build it before it starts (within the frame that
// creates it), and set each tween's options before adding it: a tween added to it stops playing on
// its own and plays on the sequence's time, its own delay and loops included. Tweens that loop for
// ever play one pass inside a sequence.
//
//   Sequence seq = Sequence::Create();
//   seq.AppendInterval(i * 0.15f).Append(Tween::Scale(t, 1.0f, 0.25f)).AppendInterval(1.5f).Append(fade);
#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;  // an empty handle: inactive
  static Sequence Create();

  Sequence& Append(const Tween& tween);   // after everything so far
  Sequence& Join(const Tween& tween);     // with the last appended one
  Sequence& Prepend(const Tween& tween);  // before everything, pushing it later
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float atSeconds, TweenCallback callback);

 private:
  explicit Sequence(const Tween& tween) : Tween(tween) {}
  // The sequence's record when it can still be built; logs why not otherwise.
  TweenCore* Building() const;
  // Takes `tween` into the timeline at `start`; false (logged) when it cannot be nested.
  bool Nest(TweenCore& sequence, const Tween& tween, double start);
  void Shift(TweenCore& sequence, double seconds);
};

}  // namespace engine
