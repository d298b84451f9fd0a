#pragma once
// Resumable waiting steps on C++20 coroutines. A routine belongs to a component and stops when the
// component is disabled or destroyed. Inside a routine:
//   co_await NextFrame();        resume next frame, after Update
//   co_await EndOfFrame();       resume at the end of this frame, after LateUpdate and drawing
//   co_await Seconds(t);         scaled time
//   co_await RealSeconds(t);     unscaled time (runs while timeScale is 0)
//   co_await Until(pred);        each frame after Update until pred() is true
//   co_await OtherRoutine();     runs the child to its end first
// Write routines as member functions or free functions taking their data as parameters: a lambda's
// captures do not live in the coroutine frame, so a temporary lambda coroutine would dangle.
// GCC 12 runs the destructor of a lambda made inside a co_await expression a second time, at a
// wrong address, when the routine is stopped at that wait: such a lambda captures only what has no
// destructor (`this`, references, numbers); name anything else before the co_await.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Object.h"

namespace engine {

class Component;

enum class WaitPhase { Update, EndOfFrame };

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    promise_type();
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void();
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine inside another runs it as a child with the same owner.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_;
};

// Shared between a running routine, its handle and the scheduler.
struct RoutineState {
  std::coroutine_handle<> handle;
  std::function<bool()> ready;  // null: ready at the next poll of its phase
  WaitPhase phase = WaitPhase::Update;
  std::int64_t waitFrame = -1;  // not resumed in the frame it started waiting
  bool done = false;
  bool stopped = false;
  std::shared_ptr<RoutineState> parent;  // the routine awaiting this one
  std::shared_ptr<RoutineState> child;   // the routine this one awaits
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool Running() const;

 private:
  friend class Component;
  friend class RoutineScheduler;
  std::weak_ptr<RoutineState> state_;
};

// Awaitables.
struct WaitAwaiter {
  WaitPhase phase;
  std::function<bool()> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter Seconds(double seconds);
WaitAwaiter RealSeconds(double seconds);
WaitAwaiter Until(std::function<bool()> predicate);

// The engine's list of running routines. Game code uses Component::StartRoutine instead.
class RoutineScheduler {
 public:
  static RoutineHandle Start(Component* owner, Routine routine);
  static void Stop(const RoutineHandle& handle);
  static void StopAll(const Component* owner);
  // Resumes every routine of that phase whose wait is over.
  static void Poll(WaitPhase phase);
  static int RunningCount();
  static void Reset();
};

}  // namespace engine
