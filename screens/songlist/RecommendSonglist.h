#pragma once
// The result screen's recommended songs, in the song cell, redrawn when the player's data changes.
#include <functional>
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

class RecommendSonglist : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  using CellTemplate = std::function<ItemSongGUI*(engine::Transform* parent)>;
  static constexpr float kCellHeight = 240.0f;
  static constexpr const char* kPlacement = "result_play_recommend_song";

  engine::RecyclingListView* scroller = nullptr;
  CellTemplate cellTemplate;
  bool isInit = false;
  std::vector<SongDataModel> songs;

  const std::vector<SongDataModel>& SongData() const { return songs; }
  // Shows these songs (an empty list is ignored).
  void Init(const std::vector<SongDataModel>& list);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

  void Start() override;
  void OnDisable() override;

 private:
  void Reload();
  engine::Subscription profile_;
};

}  // namespace game
