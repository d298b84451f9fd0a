#pragma once
// A home list of the whole catalogue under two leading cells: the last song played (a tall cell)
// and the watch-an-ad cell. Visible cells redraw when the player's data changes.
#include <functional>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/RecyclingListView.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemSongGUI;
class ItemSongInDisk;

class HomeScrollView : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  static constexpr int kLastPlayedCell = 0;
  static constexpr int kAdCell = 1;
  static constexpr int kLeadingCells = 2;  // song cells follow: cell n shows catalogue song n - 2
  static constexpr float kLastPlayedHeight = 975.4f;
  static constexpr float kCellHeight = 240.0f;

  engine::RecyclingListView* scroller = nullptr;
  std::function<ItemSongGUI*(engine::Transform* parent)> songCellTemplate;
  std::function<engine::RecyclingListCell*(engine::Transform* parent)> adCellTemplate;
  std::function<ItemSongInDisk*(engine::Transform* parent)> lastPlayedCellTemplate;
  bool isInit = false;

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProfileChange();
  engine::Subscription profile_;
};

}  // namespace game
