/*
 * Feeds recommended songs to a recycling list as its data source. Init stores the songs and loads
 * the list, after which the scroller calls back for the count, the height and each cell. Whichever
 * of Init and Start comes first does the loading, tracked by isInit.
 */
#include "screens/songlist/RecommendSonglist.h"

#include "platform/core/Log.h"
#include "screens/songlist/ItemSongGUI.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"

namespace game {

void RecommendSonglist::Init(const std::vector<SongDataModel>& list) {
  if (list.empty()) return;
  songs = list;
  // Held from a non-empty Init until OnDisable. A profile change redraws the visible cells without
  // reloading the list.
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] {
    if (isInit && scroller) scroller->RefreshActiveCellViews();
  });
  Reload();
  if (scroller) scroller->RefreshActiveCellViews();
  engine::Log::Info("RecommendSonglist Init!");
}

void RecommendSonglist::Start() {
  engine::Log::Info("RecommendSonglist start!");
  // Skipped when Init has already loaded the list.
  if (!isInit) Reload();
  if (scroller) scroller->RefreshActiveCellViews();
}

void RecommendSonglist::Reload() {
  if (scroller) {
    // The source must be set before the reload, which needs it for the cell count and sizes.
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
  isInit = true;
}

void RecommendSonglist::OnDisable() {
  profile_.Reset();
}

int RecommendSonglist::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(songs.size());
}

float RecommendSonglist::GetCellViewSize(engine::RecyclingListView&, int) {
  return kCellHeight;
}

engine::RecyclingListCell* RecommendSonglist::GetCellView(engine::RecyclingListView& list, int index) {
  ItemSongGUI* cell = ItemSongGUI::Dequeue(list, cellTemplate);
  if (index >= 0 && index < static_cast<int>(songs.size()))
    cell->ItemSongUpdate(songs[index], index, kPlacement, SceneConstant::Songlist);
  return cell;
}

}  // namespace game
