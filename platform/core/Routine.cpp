#include "platform/core/Routine.h"

#include <exception>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

struct Entry {
  const Component* owner;
  std::weak_ptr<char> ownerAlive;
  std::shared_ptr<RoutineState> state;
  Routine::Handle handle;  // owned: destroyed when the entry goes
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

std::shared_ptr<RoutineState> StateOf(std::coroutine_handle<> handle) {
  return Routine::Handle::from_address(handle.address()).promise().state;
}

bool OwnerRuns(const Entry& e) {
  return !e.ownerAlive.expired() && e.owner->isActiveAndEnabled();
}

void MarkStopped(const std::shared_ptr<RoutineState>& state) {
  for (auto s = state; s; s = s->child) s->stopped = true;
}

// Runs the coroutine until its next wait; then, while it has finished and a parent waits on it,
// the parent goes on from where it awaited the child.
void Resume(std::shared_ptr<RoutineState> state) {
  while (state && !state->stopped) {
    state->ready = nullptr;
    state->handle.resume();
    if (!state->done) return;
    auto parent = std::exchange(state->parent, nullptr);
    if (parent) parent->child = nullptr;
    state = parent;
  }
}

// A parent and the child it awaits point at each other: the links go with the frame, or a
// stopped pair would keep both states (and what their waits hold) for ever.
void Forget(Entry& e) {
  e.state->parent.reset();
  e.state->child.reset();
  e.handle.destroy();
}

void Register(const Component* owner, std::weak_ptr<char> alive, Routine::Handle handle) {
  Entries().push_back(Entry{owner, std::move(alive), handle.promise().state, handle});
}

}  // namespace

void Routine::promise_type::return_void() {
  state->done = true;
}

Routine::promise_type::promise_type() : state(std::make_shared<RoutineState>()) {}

Routine Routine::promise_type::get_return_object() {
  auto handle = Handle::from_promise(*this);
  state->handle = handle;
  return Routine(handle);
}

void Routine::promise_type::unhandled_exception() {
  state->done = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown error");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<> awaiting) {
  auto parent = StateOf(awaiting);
  Handle child = Release();
  auto childState = child.promise().state;
  // The child runs under the owner of the routine that awaits it.
  const Component* owner = nullptr;
  std::weak_ptr<char> alive;
  for (const auto& e : Entries())
    if (e.state == parent || [&] {
          for (auto p = e.state; p; p = p->child)
            if (p == parent) return true;
          return false;
        }()) {
      owner = e.owner;
      alive = e.ownerAlive;
      break;
    }
  parent->child = childState;
  childState->parent = parent;
  parent->ready = [] { return false; };  // woken by the child when it ends
  Register(owner, alive, child);
  childState->ready = nullptr;
  Resume(childState);
}

bool RoutineHandle::Running() const {
  auto state = state_.lock();
  return state && !state->done && !state->stopped;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> handle) {
  auto state = StateOf(handle);
  state->phase = phase;
  state->ready = std::move(ready);
  state->waitFrame = phase == WaitPhase::EndOfFrame ? -1 : Time::frameCount;
}

WaitAwaiter NextFrame() {
  return {WaitPhase::Update, nullptr};
}
WaitAwaiter EndOfFrame() {
  return {WaitPhase::EndOfFrame, nullptr};
}
WaitAwaiter Seconds(double seconds) {
  double until = Time::time + seconds;
  return {WaitPhase::Update, [until] { return Time::time >= until; }};
}
WaitAwaiter RealSeconds(double seconds) {
  double until = Time::unscaledTime + seconds;
  return {WaitPhase::Update, [until] { return Time::unscaledTime >= until; }};
}
WaitAwaiter Until(std::function<bool()> predicate) {
  return {WaitPhase::Update, std::move(predicate)};
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto state = handle.promise().state;
  Register(owner, owner ? owner->AliveToken() : std::weak_ptr<char>{}, handle);
  Resume(state);
  return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto state = handle.state_.lock()) MarkStopped(state);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : Entries())
    if (e.owner == owner) MarkStopped(e.state);
}

void RoutineScheduler::Poll(WaitPhase phase) {
  auto& entries = Entries();
  const std::size_t count = entries.size();  // routines started while polling wait for the next poll
  for (std::size_t i = 0; i < count; ++i) {
    auto state = entries[i].state;
    if (state->done || state->stopped) continue;
    if (!OwnerRuns(entries[i])) {
      MarkStopped(state);  // with the child it awaits, which would otherwise be stopped alone
      continue;
    }
    if (state->child) continue;
    if (state->phase != phase) continue;
    if (phase == WaitPhase::Update && state->waitFrame >= Time::frameCount) continue;
    if (state->ready && !state->ready()) continue;
    Resume(state);
  }
  std::erase_if(entries, [](Entry& e) {
    bool finished = e.state->done || e.state->stopped;
    if (finished) Forget(e);
    return finished;
  });
}

int RoutineScheduler::RunningCount() {
  int n = 0;
  for (const auto& e : Entries()) n += !e.state->done && !e.state->stopped;
  return n;
}

void RoutineScheduler::Reset() {
  for (auto& e : Entries()) Forget(e);
  Entries().clear();
}

}  // namespace engine
