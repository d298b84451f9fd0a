#pragma once
// One home tab's song list: the catalogue's songs of its `location`, with a free-revive offer put in
// at the configured row (once, and only when the list is longer than that row), redrawn whenever the
// player's data changes. Tab switching fades it through canvasGroup.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/FreeReviveItemConfig.h"
#include "data/records/SongDataModel.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RecyclingListView.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class ItemSongGUI;

class SonglistScrollView : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  using CellTemplate = std::function<ItemSongGUI*(engine::Transform* parent)>;
  static constexpr float kCellHeight = 245.0f;

  engine::Event<engine::ScrollRect*, engine::Vector2> OnScrollValueChanged;
  engine::RecyclingListView* scroller = nullptr;
  engine::ScrollRect* scrollRect = nullptr;
  engine::RectTransform* rectTransform = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  CellTemplate cellTemplate;
  std::string location = "vn";
  bool isInit = false;
  bool isAddFreeRevive = false;
  std::optional<std::vector<SongDataModel>> songs;

  // Where the first configured item for `location` puts the free-revive row, when the list has more
  // songs than that index; none otherwise.
  static std::optional<int> FreeReviveIndex(const FreeReviveItemConfig& config, const std::string& location,
                                            int songCount);
  // Re-raises the scroll area's change.
  void OnValueChanged(engine::Vector2 value);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 protected:
  void OnGameProfileChange();
  engine::Subscription profile_;

 private:
  void AddFreeRevive();
};

}  // namespace game
