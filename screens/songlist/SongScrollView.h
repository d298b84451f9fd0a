#pragma once
// The song list inside the song-list popup: the songs it was given, in the song cell; a cell that
// starts a game is passed on through OnPlayGame (so the popup can close).
#include <functional>
#include <unordered_map>
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/RecyclingListView.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemSongGUI;

class SongScrollView : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  using CellTemplate = std::function<ItemSongGUI*(engine::Transform* parent)>;
  static constexpr float kCellHeight = 240.0f;

  engine::Event<ItemSongGUI*> OnPlayGame;
  engine::RecyclingListView* scroller = nullptr;
  CellTemplate cellTemplate;
  bool isInit = false;
  std::vector<SongDataModel> songs;

  void Init(const std::vector<SongDataModel>& data);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription profile_;
  std::unordered_map<ItemSongGUI*, engine::Subscription> cellPlays_;
};

}  // namespace game
