#pragma once
// Moves work from other threads onto the main thread. Any thread may call Do; the component runs
// the queued actions every frame (MTProcess from Update), in the order they were queued. The queue
// exists from the first use of the class, so actions queued before the component exists wait for
// its first frame. Its lock is the only lock in the game code, and it is never held while an
// action runs, so an action may queue another one (which then runs next frame).
#include <functional>

#include "platform/core/Component.h"

namespace game {

class MainThread : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Any thread.
  static void Do(Action action);
  // Main thread: runs the actions queued up to now. An action that throws is logged and skipped.
  static void MTProcess();

  void Update() override { MTProcess(); }
};

}  // namespace game
