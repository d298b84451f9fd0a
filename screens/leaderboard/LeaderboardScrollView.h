#pragma once
// A leaderboard's recycling list: one ItemLeaderboard row (245 units high) per entry of the
// profile list it was last given, from the top. The global, friends and per-song lists are all this
// view.
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/ui/RecyclingListView.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class IListProfileModel;
class ItemLeaderboard;

class LeaderboardScrollView : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  using CellTemplate = std::function<ItemLeaderboard*(engine::Transform* parent)>;
  static constexpr float kCellHeight = 245.0f;

  engine::RecyclingListView* scroller = nullptr;
  CellTemplate cellTemplate;

  void ReloadData(std::shared_ptr<const IListProfileModel> items);
  const IListProfileModel* items() const { return items_.get(); }

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

 private:
  std::shared_ptr<const IListProfileModel> items_;
};

using LeaderboardEachSongScrollView = LeaderboardScrollView;

}  // namespace game
