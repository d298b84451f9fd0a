/*
 * Collects actions from other threads in one locked queue and runs them in batches on the thread
 * that calls MTProcess.
 */
#include "data/storage/MainThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "platform/core/Log.h"

namespace game {
namespace {

struct ThreadQueue {
  std::mutex lock;
  std::deque<MainThread::Action> actions;
};

// A function's static is constructed once even when several threads arrive together, so the first
// Do needs no setup.
ThreadQueue& SharedQueue() {
  static ThreadQueue queue;
  return queue;
}

void Warn(const std::string& what) {
  engine::Log::Warning("MainThread.Process() - Execute error: " + what);
}

}  // namespace

void MainThread::Do(Action action) {
  ThreadQueue& q = SharedQueue();
  std::lock_guard<std::mutex> hold(q.lock);
  q.actions.push_back(std::move(action));
}

void MainThread::MTProcess() {
  std::deque<Action> running;
  {
    ThreadQueue& q = SharedQueue();
    std::lock_guard<std::mutex> hold(q.lock);
    if (q.actions.empty()) return;
    // The swap takes the whole batch and leaves the shared queue empty, so the lock is held only
    // briefly.
    running.swap(q.actions);
  }
  for (Action& action : running) {
    // Calling an empty std::function would throw, so it is skipped without a warning.
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      Warn(e.what());
    } catch (...) {
      Warn("unknown exception");
    }
  }
}

}  // namespace game
