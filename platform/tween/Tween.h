#pragma once
// Tweens: values animated over time by the engine's frame loop. A Tween is a small handle that can
// be kept and checked after its tween has ended (it then reads as inactive; every call on it does
// nothing). Each frame's tween step runs after Update and routines and moves every tween made
// before it; a finished tween runs its complete callback and is killed.
//
//   Tween::LocalMoveY(panel, y, 0.3f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete(done);
//   Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f).SetTarget(this);
//
// A tween with a target (every Transform helper targets the transform's GameObject) is killed
// silently, without callbacks, once that object is destroyed, so it never touches freed memory.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/PropertyValue.h"
#include "platform/tween/SmallFunction.h"

namespace engine {

class Transform;
struct TweenCore;

class Tween {
 public:
  Tween() = default;  // an empty handle: inactive

  // ---- Making tweens (default ease: OutQuad) ----
  // Any float, Vector2, Vector3 or Color read by `getter` at the tween's start and written by `setter`.
  template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
  static Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration);
  // A number from `from` to `to`, handed to `onValue` every frame.
  static Tween Value(float from, float to, float duration, SmallFunction<void(float)> onValue);
  // Runs `callback` after `seconds` (as the tween's complete callback).
  static Tween DelayedCall(float seconds, TweenCallback callback);

  // Transform helpers; each targets the transform's GameObject.
  static Tween Move(Transform& transform, Vector3 end, float duration);  // world position
  static Tween MoveX(Transform& transform, float x, float duration);
  static Tween MoveY(Transform& transform, float y, float duration);
  static Tween LocalMove(Transform& transform, Vector3 end, float duration);  // local position
  static Tween LocalMoveX(Transform& transform, float x, float duration);
  static Tween LocalMoveY(Transform& transform, float y, float duration);
  static Tween Scale(Transform& transform, Vector3 end, float duration);  // local scale
  static Tween Scale(Transform& transform, float end, float duration);    // all three axes
  // Swings the scale by `punch` and back to where it started: `vibrato` swings that fade out;
  // elasticity 1 swings as far the other way, 0 never goes below the start. Default ease: Linear.
  static Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
  static Tween Rotate(Transform& transform, float degrees, float duration);  // world rotation
  static Tween LocalRotate(Transform& transform, float degrees, float duration);

  // ---- Ending tweens by target or id (root tweens; nested ones end with their sequence) ----
  static int Kill(const Object* target, bool complete = false);  // returns how many were killed
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);

  // ---- Settings, chained; set them before the tween starts ----
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);                                 // once, before the first pass
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // passes in all; -1 for ever
  Tween& SetUpdate(bool unscaledTime);                            // true: runs at time scale 0
  Tween& SetTarget(const Object* target);
  Tween& SetId(std::string id);
  Tween& OnUpdate(TweenCallback callback);    // after each frame's value
  Tween& OnComplete(TweenCallback callback);  // once, at the end
  Tween& OnKill(TweenCallback callback);      // when killed or finished

  // ---- Control ----
  void Pause();
  void Play();
  void Complete();  // jumps to the end, runs OnComplete, kills
  void Kill(bool complete = false);

  // ---- State ----
  bool IsActive() const;   // not yet killed or finished
  bool IsPlaying() const;  // active and not paused
  float Duration() const;  // one pass, seconds (0 when inactive)
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class Sequence;
  explicit Tween(TweenCore* core);
  TweenCore* Live() const;  // the record, or null when this handle's tween has ended
  static Tween Create(std::unique_ptr<TweenValue> value, float duration);

 private:
  TweenCore* core_ = nullptr;
  std::uint32_t generation_ = 0;
};

template <class Getter, class Setter, class T>
Tween Tween::To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
  static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                    std::is_same_v<T, Color>,
                "Tween::To drives float, Vector2, Vector3 or Color");
  return Create(std::make_unique<PropertyValue<T, Getter, Setter>>(std::move(getter), std::move(setter), end),
                duration);
}

}  // namespace engine
