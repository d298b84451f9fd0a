#include "screens/songlist/HomeScrollView.h"

#include "screens/songlist/ItemSongGUI.h"
#include "screens/songlist/ItemSongInDisk.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"

namespace game {
namespace {

const std::vector<SongDataModel>* CatalogueSongs() {
  return GameServices::instance ? &GameServices::instance->catalogue.songs : nullptr;
}

}  // namespace

void HomeScrollView::Start() {
  if (!scroller) return;
  scroller->SetDataSource(this);
  scroller->ReloadData();
  isInit = true;
}

void HomeScrollView::OnEnable() {
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] { OnProfileChange(); });
  OnProfileChange();
}

void HomeScrollView::OnDisable() {
  profile_.Reset();
}

void HomeScrollView::OnProfileChange() {
  if (isInit && scroller) scroller->RefreshActiveCellViews();
}

int HomeScrollView::GetNumberOfCells(engine::RecyclingListView&) {
  const auto* songs = CatalogueSongs();
  return (songs ? static_cast<int>(songs->size()) : 0) + kLeadingCells;
}

float HomeScrollView::GetCellViewSize(engine::RecyclingListView&, int index) {
  return index == kLastPlayedCell ? kLastPlayedHeight : kCellHeight;
}

engine::RecyclingListCell* HomeScrollView::GetCellView(engine::RecyclingListView& list, int index) {
  if (index == kLastPlayedCell)
    return list.DequeueCell("ItemSongInDisk", [this](engine::Transform* parent) {
      return static_cast<engine::RecyclingListCell*>(lastPlayedCellTemplate(parent));
    });
  if (index == kAdCell) return list.DequeueCell("WatchAdCell", adCellTemplate);
  ItemSongGUI* cell = ItemSongGUI::Dequeue(list, songCellTemplate);
  const auto* songs = CatalogueSongs();
  const int song = index - kLeadingCells;
  if (songs && song >= 0 && song < static_cast<int>(songs->size()))
    cell->ItemSongUpdate((*songs)[song], song, "", SceneConstant::Songlist);
  return cell;
}

}  // namespace game
