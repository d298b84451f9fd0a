#pragma once
// Waits for several loads at once: one all-done report after every reactive has completed, and the
// average progress. Make the observer before starting the loads (a load may complete at once).
//
//   auto all = ObservableReactive::WhenAll({cover, avatar});
//   all->SubscribeOneData([](bool isAllSuccess, const auto& storages) { ... });
//   cover->OnStartLoadData(...); avatar->OnStartLoadData(...);
#include <functional>
#include <memory>
#include <vector>

#include "content/loader/StorageReactive.h"

namespace game {

class ObservableReactive : public std::enable_shared_from_this<ObservableReactive> {
 public:
  using Storages = std::vector<std::shared_ptr<StorageReactive>>;
  using AllCompletedHandler = std::function<void(bool isAllSuccess, const Storages& storages)>;
  using ProgressHandler = std::function<void(float average)>;

  // The reactives keep the observer alive until they go; it does not keep them.
  static std::shared_ptr<ObservableReactive> WhenAll(const Storages& storages);

  // Over no reactives, the handler is called at once with yes.
  ObservableReactive& SubscribeOneData(AllCompletedHandler handler);
  ObservableReactive& SubscribeOneProgress(ProgressHandler handler);

  int jobCount() const { return static_cast<int>(storages_.size()); }

 private:
  void OnJobCompleted(const StorageReactive& storage);
  void OnJobProgress(std::size_t index, float progress);
  void OnAllJobCompleted();

  std::vector<std::weak_ptr<StorageReactive>> storages_;
  std::vector<float> progress_;
  int completed_ = 0;
  bool isAllSuccess_ = true;
  bool reported_ = false;
  AllCompletedHandler onAllJobCompleted_;
  ProgressHandler onProgressJobs_;
};

}  // namespace game
