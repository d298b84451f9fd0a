/*
 * Feeds the search results list. ShowData stores the rows, and the list then asks this object for
 * their number, heights and cells, all answered from _data, which is why the rows are replaced
 * before ReloadData. Between OnEnable and OnDisable a profile change redraws the visible cells.
 */
#include "screens/discover/SearchManager.h"

#include "platform/core/GameObject.h"
#include "screens/discover/ExtendDiscoverTopic.h"
#include "screens/discover/SongDiscoverElement.h"
#include "session/services/GameServices.h"

namespace game {

void SearchManager::ShowData(std::vector<IDataDiscover> list) {
  _data = std::move(list);
  if (emptyMessage) emptyMessage->SetActive(_data.empty());
  if (scroller) {
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
  // DoShow runs only while the panel is hidden, so further typing just swaps the rows of the open
  // panel.
  if (!currentStageShow) DoShow(true);
}

int SearchManager::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(_data.size());
}

float SearchManager::GetCellViewSize(engine::RecyclingListView&, int index) {
  if (index < 0 || index >= static_cast<int>(_data.size())) return 0.0f;
  const IDataDiscover& item = _data[index];
  if (std::holds_alternative<const SongDataModel*>(item)) return ExtendDiscoverTopic::kSongRowHeight;
  if (std::holds_alternative<ThreeArtistInfo>(item)) return ThreeArtistOnExtend::kHeight;
  // A single artist or a genre has no row here: it gets no height, and GetCellView returns null
  // for it.
  return 0.0f;
}

engine::RecyclingListCell* SearchManager::GetCellView(engine::RecyclingListView& list, int index) {
  if (index < 0 || index >= static_cast<int>(_data.size())) return nullptr;
  const IDataDiscover& item = _data[index];
  if (const auto* song = std::get_if<const SongDataModel*>(&item)) {
    ItemSongGUI* cell = ItemSongGUI::Dequeue(list, songTemplate);
    // The pointer is followed without a test, so a song row must hold a non-null song.
    cell->ItemSongUpdate(**song, index, SongDiscoverElement::kPlacement, SongDiscoverElement::kFrom);
    return cell;
  }
  if (const auto* artists = std::get_if<ThreeArtistInfo>(&item)) {
    ThreeArtistOnExtend* cell = ThreeArtistOnExtend::Dequeue(list, threeArtistTemplate);
    cell->Fill(artists->artists, priority);
    return cell;
  }
  return nullptr;
}

void SearchManager::OnEnable() {
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] {
    if (currentStageShow && scroller) scroller->RefreshActiveCellViews();
  });
}

void SearchManager::OnDisable() {
  profile_.Reset();
}

}  // namespace game
