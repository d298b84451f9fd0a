#pragma once
// The challenge list: one ItemChallenge row, 180 units high, per entry, from the top.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RecyclingListView.h"
#include "session/online/ChallengeModels.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemChallenge;

class ChallengeScrollView : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  using CellTemplate = std::function<ItemChallenge*(engine::Transform* parent)>;
  static constexpr float kRowHeight = 180.0f;

  engine::RecyclingListView* scroller = nullptr;
  CellTemplate cellTemplate;
  std::vector<ChallengeItemModel> challengeItems;

  // Becomes the list's data source and reloads it from the top.
  void ReloadData(const std::vector<ChallengeItemModel>& items);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;
};

}  // namespace game
