#pragma once
// Work that completes on a later frame on the main thread: each task is polled at the start of
// every frame until it reports itself done. The services' asynchronous operations hand their
// completions back this way, never in the call that started them.
#include <functional>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

class FrameTasks {
 public:
  // true once done; a task is polled from the next frame on.
  using Task = std::function<bool()>;

  void Add(Task task);
  int Pending() const { return static_cast<int>(tasks_.size() + added_.size()); }

 private:
  void Poll();

  std::vector<Task> tasks_;
  std::vector<Task> added_;  // during a poll, or since the last one
  Subscription hook_;
};

}  // namespace engine
