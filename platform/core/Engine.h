#pragma once
// The frame loop's one step. A host (the windowed app, the headless runner, a test) calls Step with
// the real interval of each frame; the order inside a frame is:
//   Time advances -> BeginFrame hooks (input sources such as scripts, network completions) ->
//   Input hooks (dispatch of the input queued so far) -> Start of new components ->
//   Update -> routines -> AfterUpdate hooks (tweens) -> LateUpdate -> Render hooks ->
//   end-of-frame routines -> EndFrame hooks -> deferred destruction -> a pending scene load.
#include <functional>

#include "platform/core/Event.h"

namespace engine {

enum class FramePhase { BeginFrame, Input, AfterUpdate, Render, EndFrame };

class Engine {
 public:
  static void Step(double realDeltaSeconds);
  // Runs a hook at that phase of every frame for as long as the subscription lives.
  [[nodiscard]] static Subscription AddHook(FramePhase phase, std::function<void()> hook);
  // Tells every component that the app goes to the background (true) or comes back (false).
  static void SetApplicationPaused(bool paused);
  // Asks the host to end the run after this frame, as closing the window does (the player chose to quit).
  static void Quit();
  static bool quitRequested();
  // Destroys every scene object, routine and hook-free state; Time starts again. For tests.
  static void Reset();
  // Runs `hook` at the start of every Reset, while scene objects still exist, for as long as the
  // subscription lives: engine services that hold per-run state (tweens) drop it there.
  [[nodiscard]] static Subscription AddResetHook(std::function<void()> hook);

 private:
  friend class GameObject;
  static void EnqueueStart(class Component* component);
  static void EnqueueDestroy(class GameObject* object);
  static void EnqueueDestroy(class Component* component);
  static void RunDestroyQueue();
};

}  // namespace engine
