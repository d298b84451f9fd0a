#pragma once
// One tween's record in the runner's pool. Game code holds Tween handles, never these; a record is
// reused once its tween is killed and collected, and the generation tells old handles apart.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/SmallFunction.h"
#include "platform/tween/TweenValue.h"

namespace engine {

struct TweenCore;

// One entry of a sequence's timeline: a nested tween, or a callback when tween is null.
struct SequenceItem {
  double start = 0.0;
  double length = 0.0;
  TweenCore* tween = nullptr;  // owned by the sequence
  TweenCallback callback;
  bool fired = false;  // the callback ran in this pass
};

struct TweenCore {
  enum class State { Free, Alive, Killed };

  std::uint32_t generation = 0;
  State state = State::Free;

  std::unique_ptr<TweenValue> value;  // null for delayed calls and sequences
  double duration = 0.0;              // one pass, seconds
  double delay = 0.0;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool paused = false;
  bool started = false;    // past its delay; the start value is read
  bool completed = false;  // reached its end (a nested tween rewound by its sequence clears it)
  double elapsed = 0.0;    // seconds played, delay included; root tweens only
  TweenCore* parent = nullptr;

  bool hasTarget = false;
  const Object* target = nullptr;
  std::weak_ptr<char> targetAlive;
  std::string id;

  TweenCallback onComplete;
  TweenCallback onUpdate;
  TweenCallback onKill;

  // Sequences: the timeline, sorted by start, and where it was last shown.
  bool isSequence = false;
  std::vector<SequenceItem> items;
  double lastAppendStart = 0.0;  // where Join places a tween
  double timeline = 0.0;
  int timelineLoop = 0;

  // Delay plus every pass; a tween that loops for ever counts one pass.
  double Length() const { return delay + duration * (loops < 0 ? 1 : loops); }
  bool TargetGone() const { return hasTarget && targetAlive.expired(); }
  bool Alive() const { return state == State::Alive; }
};

}  // namespace engine
