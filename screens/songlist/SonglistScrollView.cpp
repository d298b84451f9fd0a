/*
 * Feeds a recycling list with one location's songs and keeps its visible cells current. OnEnable
 * copies the songs out of the catalogue on the first enable that finds GameServices, tries to add
 * the free-revive row and subscribes to profile changes. Start then connects the scroller, which
 * asks for the count, height and cells through the data source methods. OnDisable drops the
 * subscription, so every enable redraws once to catch up on changes made meanwhile.
 */
#include "screens/songlist/SonglistScrollView.h"

#include <algorithm>

#include "data/config/RemoteConfig.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ScrollRect.h"
#include "screens/songlist/ItemSongGUI.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"

namespace game {

// Only the first item for the location counts, even when a later one would fit. With 5 songs,
// index 4 is accepted and index 5 gives none.
std::optional<int> SonglistScrollView::FreeReviveIndex(const FreeReviveItemConfig& config,
                                                       const std::string& location, int songCount) {
  const auto& items = config.listFreeReviveItem;
  auto it =
      std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.location == location; });
  if (it == items.end() || it->index < 0 || it->index >= songCount) return std::nullopt;
  return it->index;
}

void SonglistScrollView::OnEnable() {
  if (!songs && GameServices::instance) {
    songs.emplace();
    if (const auto* list = GameServices::instance->catalogue.GetSongDataWithLocation(location))
      for (const SongDataModel* song : *list) songs->push_back(*song);
  }
  AddFreeRevive();
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] { OnGameProfileChange(); });
  OnGameProfileChange();
}

void SonglistScrollView::Start() {
  if (scrollRect)
    scrollRect->onValueChanged.AddListener([this](engine::Vector2 value) { OnValueChanged(value); });
  if (scroller) {
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
  isInit = true;
}

void SonglistScrollView::OnDisable() {
  profile_.Reset();
}

void SonglistScrollView::AddFreeRevive() {
  if (isAddFreeRevive || !songs) return;
  const auto at =
      FreeReviveIndex(CurrentRemoteConfig()->freeReviveOnSongList, location, static_cast<int>(songs->size()));
  if (!at) return;  // tried again on the next enable
  SongDataModel placeholder;
  placeholder.typeData = ItemSongGUI::kFreeRevive;
  // The song at this row and those after it move down one, so cell indexes from here on count the
  // placeholder too.
  songs->insert(songs->begin() + *at, placeholder);
  isAddFreeRevive = true;
}

void SonglistScrollView::OnGameProfileChange() {
  // The first enable comes before Start, when the scroller has no data source yet; Start's
  // ReloadData does the drawing that time.
  if (isInit && scroller) scroller->RefreshActiveCellViews();
}

void SonglistScrollView::OnValueChanged(engine::Vector2 value) {
  OnScrollValueChanged.Invoke(scrollRect, value);
}

int SonglistScrollView::GetNumberOfCells(engine::RecyclingListView&) {
  return songs ? static_cast<int>(songs->size()) : 0;
}

float SonglistScrollView::GetCellViewSize(engine::RecyclingListView&, int) {
  return kCellHeight;
}

engine::RecyclingListCell* SonglistScrollView::GetCellView(engine::RecyclingListView& list, int index) {
  ItemSongGUI* cell = ItemSongGUI::Dequeue(list, cellTemplate);
  if (!songs) return cell;
  index = std::max(index, 0);
  if (index < static_cast<int>(songs->size()))
    cell->ItemSongUpdate((*songs)[index], index, "", SceneConstant::Songlist);
  return cell;
}

}  // namespace game
