#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

// Frame times are floats, so 30 frames of 1/60 s may add up to a hair under 0.5 s; a tween that
// lands within a microsecond of its end counts as finished.
constexpr double kEndTolerance = 1e-6;

struct Pool {
  std::vector<std::unique_ptr<TweenCore>> records;  // grows to the most tweens alive at once
  std::vector<TweenCore*> free;
  std::vector<TweenCore*> roots;  // tweens the frame step advances; compacted after each step
  Subscription frameHook;
  Subscription resetHook;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void TweenRunner::InstallHooks() {
  Pool& pool = ThePool();
  if (pool.frameHook.Active()) return;
  pool.frameHook = Engine::AddHook(FramePhase::AfterUpdate, [] { Update(); });
  // A reset ends every tween without callbacks: the objects they would touch are going away.
  pool.resetHook = Engine::AddResetHook([] {
    for (TweenCore* tween : ThePool().roots)
      if (tween->Alive() && !tween->parent) Drop(*tween);
  });
}

TweenCore* TweenRunner::Create() {
  InstallHooks();
  Pool& pool = ThePool();
  if (pool.free.empty()) {
    pool.records.push_back(std::make_unique<TweenCore>());
    pool.free.push_back(pool.records.back().get());
  }
  TweenCore* tween = pool.free.back();
  pool.free.pop_back();
  tween->state = TweenCore::State::Alive;
  pool.roots.push_back(tween);
  return tween;
}

void TweenRunner::GoTo(TweenCore& t, double position) {
  if (position < t.delay) {
    if (t.started) Show(t, 0, 0.0);  // a sequence ran back past this tween's start
    t.completed = false;
    return;
  }
  if (!t.started) {
    t.started = true;
    if (t.value) t.value->Begin();
  }
  const double local = position - t.delay;
  const bool endless = t.loops < 0;
  const bool finished = endless ? std::isinf(position) : local >= t.duration * t.loops - kEndTolerance;
  int loop = 0;
  double fraction = 1.0;
  if (finished) {
    loop = endless ? 0 : t.loops - 1;
  } else if (t.duration > 0.0) {
    loop = static_cast<int>(local / t.duration);
    fraction = (local - loop * t.duration) / t.duration;
  }
  Show(t, loop, fraction);
  if (!t.Alive()) return;
  if (t.onUpdate) t.onUpdate();
  if (!finished) {
    t.completed = false;
  } else if (!t.completed && t.Alive()) {
    t.completed = true;
    if (t.onComplete) t.onComplete();
  }
}

void TweenRunner::Show(TweenCore& t, int loop, double fraction) {
  const bool backward = t.loopType == LoopType::Yoyo && loop % 2 == 1;
  const float progress = EaseValue(t.ease, static_cast<float>(backward ? 1.0 - fraction : fraction));
  if (t.value) t.value->Apply(progress);
  if (t.isSequence) MoveTimeline(t, loop, progress * t.duration);
}

void TweenRunner::MoveTimeline(TweenCore& seq, int loop, double position) {
  if (loop != seq.timelineLoop) {
    // Finish the pass that was playing, then start the new one from its beginning.
    const bool wasBackward = seq.loopType == LoopType::Yoyo && seq.timelineLoop % 2 == 1;
    const double passEnd = wasBackward ? 0.0 : seq.duration;
    Sweep(seq, seq.timeline, passEnd);
    if (!seq.Alive()) return;
    seq.timelineLoop = loop;
    seq.timeline = passEnd;
    if (seq.loopType == LoopType::Restart) {
      Rewind(seq);
      seq.timeline = 0.0;
    }
  }
  Sweep(seq, seq.timeline, position);
  seq.timeline = position;
}

// Moves the timeline from `from` to `to`: forward in start order, backward in reverse order, so a
// later tween of the same property never overwrites an earlier one it has not reached. Only the
// entries the move passes through are touched; callbacks run when passed going forward.
void TweenRunner::Sweep(TweenCore& seq, double from, double to) {
  if (to >= from) {
    for (std::size_t i = 0; i < seq.items.size() && seq.Alive(); ++i) {
      SequenceItem& item = seq.items[i];
      if (item.start > to) break;
      if (!item.tween) {
        if (!item.fired) {
          item.fired = true;
          if (item.callback) item.callback();
        }
        continue;
      }
      TweenCore& child = *item.tween;
      const double end = item.start + item.length;
      if (child.TargetGone() || end < from || (child.completed && from >= end)) continue;
      GoTo(child, std::min(to - item.start, item.length));
    }
    return;
  }
  for (std::size_t i = seq.items.size(); i-- > 0 && seq.Alive();) {
    SequenceItem& item = seq.items[i];
    if (!item.tween || item.start > from || item.start + item.length < to || item.tween->TargetGone())
      continue;
    GoTo(*item.tween, std::max(to - item.start, 0.0));
  }
}

// Puts every started entry back at its start, last first, for the next Restart pass.
void TweenRunner::Rewind(TweenCore& seq) {
  for (std::size_t i = seq.items.size(); i-- > 0 && seq.Alive();) {
    SequenceItem& item = seq.items[i];
    item.fired = false;
    if (item.tween && item.tween->started && !item.tween->TargetGone()) GoTo(*item.tween, 0.0);
  }
}

void TweenRunner::Kill(TweenCore& t, bool complete) {
  if (!t.Alive() || t.parent) return;
  if (complete) {
    GoTo(t, std::numeric_limits<double>::infinity());
    if (!t.Alive()) return;  // its complete callback killed it
  }
  t.state = TweenCore::State::Killed;
  ++t.generation;
  if (t.onKill) t.onKill();
}

int TweenRunner::KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete) {
  auto& roots = ThePool().roots;
  int killed = 0;
  const std::size_t count = roots.size();  // tweens created by callbacks meanwhile are spared
  for (std::size_t i = 0; i < count; ++i) {
    TweenCore& t = *roots[i];
    if (!t.Alive() || t.parent || !match(t)) continue;
    if (t.TargetGone())
      Drop(t);
    else
      Kill(t, complete);
    ++killed;
  }
  return killed;
}

bool TweenRunner::Any(const std::function<bool(const TweenCore&)>& match) {
  return std::any_of(ThePool().roots.begin(), ThePool().roots.end(), [&match](const TweenCore* t) {
    return t->Alive() && !t->parent && !t->TargetGone() && match(*t);
  });
}

// A tween whose target is destroyed ends silently: its callbacks may point at the dead object.
void TweenRunner::Drop(TweenCore& t) {
  t.state = TweenCore::State::Killed;
  ++t.generation;
}

void TweenRunner::Update() {
  auto& roots = ThePool().roots;
  const std::size_t count = roots.size();  // tweens created during the step start next frame
  for (std::size_t i = 0; i < count; ++i) {
    TweenCore& t = *roots[i];
    if (!t.Alive() || t.parent || t.paused) continue;
    if (t.TargetGone()) {
      Drop(t);
      continue;
    }
    t.elapsed += t.unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    GoTo(t, t.elapsed);
    if (t.Alive() && t.completed) Kill(t, false);
  }
  Collect();
}

void TweenRunner::Collect() {
  Pool& pool = ThePool();
  std::erase_if(pool.roots, [](TweenCore* t) {
    if (t->Alive() && !t->parent) return false;
    // Nested tweens (alive, or already recycled with their sequence) belong to the sequence.
    if (t->state == TweenCore::State::Killed) Recycle(*t);
    return true;
  });
}

void TweenRunner::Recycle(TweenCore& t) {
  for (SequenceItem& item : t.items)
    if (item.tween) Recycle(*item.tween);
  const std::uint32_t generation = t.generation + 1;
  std::vector<SequenceItem> items = std::move(t.items);
  std::string id = std::move(t.id);
  items.clear();
  id.clear();
  t = TweenCore{};
  t.generation = generation;
  t.items = std::move(items);  // keeps its capacity for the record's next sequence
  t.id = std::move(id);
  ThePool().free.push_back(&t);
}

}  // namespace engine
