/*
 * Hooks into the start of the frame on the first Add and polls the queued tasks, requeueing those
 * that return false.
 */
#include "platform/services/FrameTasks.h"

#include <utility>

#include "platform/core/Engine.h"

namespace engine {

void FrameTasks::Add(Task task) {
  added_.push_back(std::move(task));
  if (!hook_.Active()) hook_ = Engine::AddHook(FramePhase::BeginFrame, [this] { Poll(); });
}

void FrameTasks::Poll() {
  for (Task& task : added_) tasks_.push_back(std::move(task));
  added_.clear();
  // Moved out first, so a task may call Add while the loop runs.
  std::vector<Task> running = std::move(tasks_);
  tasks_.clear();
  for (Task& task : running)
    if (!task()) tasks_.push_back(std::move(task));
}

}  // namespace engine
