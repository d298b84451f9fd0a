/*
 * Supplies a recycling list with a given set of songs and forwards play events from its cells.
 * Init stores the songs and reloads the scroller, which calls back for count, height and cells;
 * GetCellView fills each cell and hooks its OnPlayGame to the view's own event.
 */
#include "screens/songlist/SongScrollView.h"

#include "screens/songlist/ItemSongGUI.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"

namespace game {

void SongScrollView::Init(const std::vector<SongDataModel>& data) {
  // The list keeps its own copy, so the caller's vector need not outlive this call.
  songs = data;
  if (scroller) {
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
  isInit = true;
}

void SongScrollView::OnEnable() {
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] {
    // Before Init there is nothing to redraw, so profile changes are ignored until then.
    if (isInit && scroller) scroller->RefreshActiveCellViews();
  });
}

void SongScrollView::OnDisable() {
  profile_.Reset();
}

int SongScrollView::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(songs.size());
}

float SongScrollView::GetCellViewSize(engine::RecyclingListView&, int) {
  return kCellHeight;
}

engine::RecyclingListCell* SongScrollView::GetCellView(engine::RecyclingListView& list, int index) {
  ItemSongGUI* cell = ItemSongGUI::Dequeue(list, cellTemplate);
  // An index outside the songs still returns a cell, but leaves it unfilled and adds no handler.
  if (index >= 0 && index < static_cast<int>(songs.size())) {
    cell->ItemSongUpdate(songs[index], index, "", SceneConstant::Songlist);
    // Keyed by this view: a recycled cell keeps exactly one handler.
    cellPlays_[cell] =
        cell->OnPlayGame.Subscribe(this, [this](ItemSongGUI* item) { OnPlayGame.Invoke(item); });
  }
  return cell;
}

}  // namespace game
