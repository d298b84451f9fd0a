/*
 * Lays out tweens and callbacks on a timeline held in an ordinary tween record. Each becomes an
 * item with a start time, and the record's duration grows to cover the latest end. Appending works
 * from duration and joining from lastAppendStart, so the order of calls decides the layout. Every
 * adder goes through Building first, so an ended or already started sequence is left unchanged.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenRunner.h"

namespace engine {
namespace {

// Keeps the items sorted by start. upper_bound puts a new item after those with an equal start, so
// ties stay in the order they were added.
void Place(TweenCore& seq, SequenceItem item) {
  seq.duration = std::max(seq.duration, item.start + item.length);
  auto at = std::upper_bound(seq.items.begin(), seq.items.end(), item.start,
                             [](double start, const SequenceItem& other) { return start < other.start; });
  seq.items.insert(at, std::move(item));
}

}  // namespace

// The container is a tween with no value and zero length that grows as items arrive. Linear
// replaces the default ease, which would otherwise bend the time of everything inside.
Sequence Sequence::Create() {
  Tween tween = Tween::Create(nullptr, 0.0f);
  TweenCore* core = tween.Live();
  core->isSequence = true;
  core->ease = Ease::Linear;
  return Sequence(tween);
}

TweenCore* Sequence::Building() const {
  TweenCore* seq = Live();
  if (seq && seq->started) {
    Log::Error("Sequence: cannot add to a sequence that has started playing");
    return nullptr;
  }
  return seq;
}

bool Sequence::Nest(TweenCore& seq, const Tween& tween, double start) {
  TweenCore* child = tween.Live();
  if (!child || child == &seq || child->parent || child->started) {
    Log::Error("Sequence: only a live tween that has not started and is in no other sequence can be added");
    return false;
  }
  child->parent = &seq;
  // Must come before Length() is read, so that an endless tween gets a finite place in the
  // timeline.
  if (child->loops < 0) child->loops = 1;
  // The length is copied here, so a delay or loop count set on the child afterwards does not move
  // the items around it.
  Place(seq, SequenceItem{start, child->Length(), child, nullptr, false});
  return true;
}

// Moves everything by the same amount, which keeps the items sorted; a negative value undoes an
// earlier shift.
void Sequence::Shift(TweenCore& seq, double seconds) {
  for (SequenceItem& item : seq.items) item.start += seconds;
  seq.duration += seconds;
  seq.lastAppendStart += seconds;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (TweenCore* seq = Building()) {
    const double start = seq->duration;
    // Appending 0.3 s and then 0.5 s tweens starts them at 0 and 0.3, and a Join then starts at
    // 0.3. A refused tween leaves the join point alone.
    if (Nest(*seq, tween, start)) seq->lastAppendStart = start;
  }
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (TweenCore* seq = Building()) Nest(*seq, tween, seq->lastAppendStart);
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  TweenCore* seq = Building();
  const TweenCore* child = tween.Live();
  if (seq && child) {
    const double length = child->Length();
    // Room is made first so the new tween can sit at 0; if Nest refuses it, the shift is taken
    // back.
    Shift(*seq, length);
    if (!Nest(*seq, tween, 0.0)) Shift(*seq, -length);
  }
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (TweenCore* seq = Building()) Nest(*seq, tween, std::max(atSeconds, 0.0f));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenCore* seq = Building()) {
    // The gap has no item of its own, but it becomes the join point: a Join after it starts
    // together with the gap.
    seq->lastAppendStart = seq->duration;
    seq->duration += std::max(seconds, 0.0f);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (TweenCore* seq = Building()) Shift(*seq, std::max(seconds, 0.0f));
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (TweenCore* seq = Building()) {
    // A callback takes no time, so the next Append starts at the same moment, as does a Join.
    seq->lastAppendStart = seq->duration;
    Place(*seq, SequenceItem{seq->duration, 0.0, nullptr, std::move(callback), false});
  }
  return *this;
}

// Unlike AppendCallback, this leaves the join point alone; a time past the end lengthens the
// sequence.
Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
  if (TweenCore* seq = Building())
    Place(*seq, SequenceItem{std::max(atSeconds, 0.0f), 0.0, nullptr, std::move(callback), false});
  return *this;
}

}  // namespace engine
