/*
 * Implements the tween handle. The factories obtain a record from TweenRunner and fill it in;
 * settings, control and state calls reach that record through Live, so they do nothing once the
 * tween has ended. Kills and searches across tweens are passed to TweenRunner with a test to
 * match. The Transform helpers keep a reference to their transform, which is why each also sets
 * its GameObject as target.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenRunner.h"

namespace engine {
namespace {

// The punch's offset from the start scale at time t (0..1): a sine with `vibrato` half-swings under
// a straight fade-out, its swings against the punch scaled by elasticity; 0 at both ends.
class PunchValue final : public TweenValue {
 public:
  // At least one half-swing, and a whole number of them, so the sine comes back to 0 at the end.
  PunchValue(Transform& transform, Vector3 punch, int vibrato, float elasticity)
      : transform_(transform),
        punch_(punch),
        vibrato_(static_cast<float>(std::max(vibrato, 1))),
        elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

  void Begin() override { start_ = transform_.localScale; }
  void Apply(float t) override {
    // An ease that overshoots can pass a t outside 0..1; holding the start scale there avoids
    // stray swings.
    if (t >= 1.0f || t <= 0.0f) {
      transform_.localScale = start_;
      return;
    }
    // With vibrato 10 and elasticity 0.5, t = 0.05 gives a swing of 1 and an offset of 0.95 punch;
    // t = 0.15 gives -1, halved to -0.5, and an offset of -0.425 punch.
    float swing = std::sin(t * vibrato_ * mathf::kPi);
    if (swing < 0.0f) swing *= elasticity_;
    transform_.localScale = start_ + punch_ * (swing * (1.0f - t));
  }

 private:
  Transform& transform_;
  Vector3 punch_;
  float vibrato_;
  float elasticity_;
  Vector3 start_;
};

// The type of `end` comes from the getter alone, so an argument that merely converts to it does
// not upset template deduction.
template <class Getter, class Setter>
Tween TransformTween(Transform& transform, Getter getter, Setter setter,
                     std::type_identity_t<std::decay_t<std::invoke_result_t<Getter&>>> end, float duration) {
  Tween tween = Tween::To(std::move(getter), std::move(setter), end, duration);
  tween.SetTarget(transform.gameObject());
  return tween;
}

// Tells the tweens set on `target`.
auto TargetIs(const Object* target) {
  // Compares addresses only and does not read through `target`.
  return [target](const TweenCore& t) { return t.hasTarget && t.target == target; };
}

// One axis of the world position (`&Vector3::x` or `&Vector3::y`) tweened to `value`, the others kept.
Tween WorldAxisTween(Transform& t, float Vector3::*axis, float value, float duration) {
  return TransformTween(
      t, [&t, axis] { return t.position().*axis; },
      [&t, axis](float v) {
        // Reads the position afresh on each write, so MoveX and MoveY can run together on one
        // transform without undoing each other.
        Vector3 p = t.position();
        p.*axis = v;
        t.SetPosition(p);
      },
      value, duration);
}

}  // namespace

// Reads the record at once, so `core` must not be null.
Tween::Tween(TweenCore* core) : core_(core), generation_(core->generation) {}

// A handle is valid only while the record is alive and still carries the generation copied at
// creation. The check reads the record even after its tween has ended, so that memory must outlast
// the handles pointing to it.
TweenCore* Tween::Live() const {
  return core_ && core_->Alive() && core_->generation == generation_ ? core_ : nullptr;
}

// `value` may be null, for a tween that only measures time, as DelayedCall and sequences use. A
// negative duration becomes 0.
Tween Tween::Create(std::unique_ptr<TweenValue> value, float duration) {
  TweenCore* core = TweenRunner::Create();
  core->value = std::move(value);
  core->duration = std::max(duration, 0.0f);
  return Tween(core);
}

Tween Tween::Value(float from, float to, float duration, SmallFunction<void(float)> onValue) {
  // The lambda is mutable because calling a SmallFunction is not const; it is also move-only,
  // since SmallFunction is.
  return To([from] { return from; }, [onValue = std::move(onValue)](float v) mutable { onValue(v); }, to,
            duration);
}

// The wait is the tween's duration, not its delay. The callback sits in the one OnComplete slot,
// so calling OnComplete on the returned handle replaces it.
Tween Tween::DelayedCall(float seconds, TweenCallback callback) {
  Tween tween = Create(nullptr, seconds);
  tween.OnComplete(std::move(callback));
  return tween;
}

Tween Tween::Move(Transform& t, Vector3 end, float duration) {
  return TransformTween(
      t, [&t] { return t.position(); }, [&t](Vector3 v) { t.SetPosition(v); }, end, duration);
}

Tween Tween::MoveX(Transform& t, float x, float duration) {
  return WorldAxisTween(t, &Vector3::x, x, duration);
}

Tween Tween::MoveY(Transform& t, float y, float duration) {
  return WorldAxisTween(t, &Vector3::y, y, duration);
}

Tween Tween::LocalMove(Transform& t, Vector3 end, float duration) {
  return TransformTween(
      t, [&t] { return t.localPosition; }, [&t](Vector3 v) { t.localPosition = v; }, end, duration);
}

// Touches a single component, so the other axes stay free for other tweens or code.
Tween Tween::LocalMoveX(Transform& t, float x, float duration) {
  return TransformTween(
      t, [&t] { return t.localPosition.x; }, [&t](float v) { t.localPosition.x = v; }, x, duration);
}

Tween Tween::LocalMoveY(Transform& t, float y, float duration) {
  return TransformTween(
      t, [&t] { return t.localPosition.y; }, [&t](float v) { t.localPosition.y = v; }, y, duration);
}

Tween Tween::Scale(Transform& t, Vector3 end, float duration) {
  return TransformTween(
      t, [&t] { return t.localScale; }, [&t](Vector3 v) { t.localScale = v; }, end, duration);
}

Tween Tween::Scale(Transform& t, float end, float duration) {
  return Scale(t, Vector3(end, end, end), duration);
}

Tween Tween::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Tween tween = Create(std::make_unique<PunchValue>(t, punch, vibrato, elasticity), duration);
  // PunchValue has its own fade-out, so Linear keeps its swings evenly spaced where the default
  // ease would crowd them towards the start.
  tween.SetEase(Ease::Linear).SetTarget(t.gameObject());
  return tween;
}

// The angle is handled as a plain number, with no wrapping here to choose the shorter way round.
Tween Tween::Rotate(Transform& t, float degrees, float duration) {
  return TransformTween(
      t, [&t] { return t.rotation(); }, [&t](float v) { t.SetRotation(v); }, degrees, duration);
}

Tween Tween::LocalRotate(Transform& t, float degrees, float duration) {
  return TransformTween(
      t, [&t] { return t.localRotation; }, [&t](float v) { t.localRotation = v; }, degrees, duration);
}

int Tween::Kill(const Object* target, bool complete) {
  // Null matches nothing, so tweens without a target cannot be ended through this call.
  if (!target) return 0;
  return TweenRunner::KillWhere(TargetIs(target), complete);
}

int Tween::KillById(std::string_view id, bool complete) {
  // An empty id matches nothing, or it would end every tween that was given no id.
  return TweenRunner::KillWhere([id](const TweenCore& t) { return !t.id.empty() && t.id == id; }, complete);
}

int Tween::KillAll(bool complete) {
  return TweenRunner::KillWhere([](const TweenCore&) { return true; }, complete);
}

bool Tween::IsTweening(const Object* target) {
  return target && TweenRunner::Any(TargetIs(target));
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = Live()) c->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has started, as the delay comes before the first pass.
  if (TweenCore* c = Live(); c && !c->started) c->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenCore* c = Live()) {
    // Any negative count becomes -1, for ever, and 0 becomes a single pass: -5 gives -1, 0 gives
    // 1, 3 stays 3.
    c->loops = loops < 0 ? -1 : std::max(loops, 1);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenCore* c = Live()) c->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (TweenCore* c = Live()) {
    // The flag is needed besides the token, because an empty weak_ptr and one whose object is gone
    // both read as expired. Passing null clears all three fields.
    c->hasTarget = target != nullptr;
    c->target = target;
    c->targetAlive = target ? target->AliveToken() : std::weak_ptr<char>{};
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (TweenCore* c = Live()) c->id = std::move(id);
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
  // There is one slot per kind of callback: a second call replaces the first, and nullptr removes
  // it.
  if (TweenCore* c = Live()) c->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (TweenCore* c = Live()) c->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
  if (TweenCore* c = Live()) c->onKill = std::move(callback);
  return *this;
}

void Tween::Pause() {
  if (TweenCore* c = Live()) c->paused = true;
}

void Tween::Play() {
  if (TweenCore* c = Live()) c->paused = false;
}

void Tween::Complete() {
  Kill(true);
}

void Tween::Kill(bool complete) {
  if (TweenCore* c = Live()) TweenRunner::Kill(*c, complete);
}

bool Tween::IsActive() const {
  return Live() != nullptr;
}

bool Tween::IsPlaying() const {
  const TweenCore* c = Live();
  // A tween still waiting out its delay counts as playing, since `started` is not looked at.
  return c && !c->paused && !c->completed;
}

float Tween::Duration() const {
  const TweenCore* c = Live();
  // Leaves out delay and loops: a 0.3 s tween with 4 loops reads 0.3. For a sequence it is the
  // length of the timeline built so far.
  return c ? static_cast<float>(c->duration) : 0.0f;
}

}  // namespace engine
