/*
 * Joins several loads into one completion report and one average progress. WhenAll hooks a
 * listener pair into each reactive; those count completions and store progress by index. The final
 * report goes out once, when both the last completion and a handler are there, in either order.
 */
#include "content/loader/ObservableReactive.h"

#include <numeric>

namespace game {

std::shared_ptr<ObservableReactive> ObservableReactive::WhenAll(const Storages& storages) {
  auto observer = std::make_shared<ObservableReactive>();
  // Sized before the listeners are attached, so each captured index is valid. Every entry in
  // `storages` must be non-null.
  observer->progress_.assign(storages.size(), 0.0f);
  for (std::size_t i = 0; i < storages.size(); ++i) {
    observer->storages_.push_back(storages[i]);
    storages[i]->AddCompletedListener([observer](StorageReactive& done) { observer->OnJobCompleted(done); });
    storages[i]->AddProgressListener([observer, i](float progress) { observer->OnJobProgress(i, progress); });
  }
  return observer;
}

ObservableReactive& ObservableReactive::SubscribeOneData(AllCompletedHandler handler) {
  onAllJobCompleted_ = std::move(handler);
  if (completed_ >= jobCount()) OnAllJobCompleted();  // none, or all done already
  return *this;
}

ObservableReactive& ObservableReactive::SubscribeOneProgress(ProgressHandler handler) {
  onProgressJobs_ = std::move(handler);
  return *this;
}

void ObservableReactive::OnJobCompleted(const StorageReactive& storage) {
  if (storage.receiveData().loadType == LoadType::Error) isAllSuccess_ = false;
  if (++completed_ == jobCount()) OnAllJobCompleted();
}

void ObservableReactive::OnJobProgress(std::size_t index, float progress) {
  progress_[index] = progress;
  if (!onProgressJobs_) return;
  // Unstarted loads count as 0: progress of 1.0, 0.5 and 0 averages 0.5.
  const float sum = std::accumulate(progress_.begin(), progress_.end(), 0.0f);
  onProgressJobs_(sum / static_cast<float>(jobCount()));
}

void ObservableReactive::OnAllJobCompleted() {
  if (reported_ || !onAllJobCompleted_) return;
  // Set before the handler runs, so a nested call cannot report again. Reactives already destroyed
  // are left out of the list.
  reported_ = true;
  Storages storages;
  for (const auto& weak : storages_)
    if (auto storage = weak.lock()) storages.push_back(std::move(storage));
  onAllJobCompleted_(isAllSuccess_, storages);
}

}  // namespace game
