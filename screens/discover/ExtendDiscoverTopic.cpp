/*
 * Feeds a recycling list from dataDiscovers, one row at a time. ExtendFromTopic stores the items,
 * layout, row count and row height, then calls Open, which reloads the list and shows the panel.
 * The list asks back through the data source methods, and GetCellView cuts the items of the
 * requested row out of dataDiscovers.
 */
#include "screens/discover/ExtendDiscoverTopic.h"

#include <algorithm>

#include "platform/ui/Text.h"
#include "screens/discover/SongDiscoverElement.h"
#include "session/services/GameServices.h"

namespace game {

// Call it only once length, layout and heightItem describe the new items, since the reload works
// from them.
void ExtendDiscoverTopic::Open(std::size_t count, const std::string& title) {
  engine::Log::Info("Extend Topic Gen :: " + std::to_string(count));
  if (titleText) titleText->SetText(title);
  if (scroller) {
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
  DoShow(true);
}

int ExtendDiscoverTopic::GetNumberOfCells(engine::RecyclingListView&) {
  return length;
}

float ExtendDiscoverTopic::GetCellViewSize(engine::RecyclingListView&, int) {
  return heightItem;
}

namespace {

// Items first .. first + count - 1 of `items` that exist, as T.
template <class T>
std::vector<T> Slice(const std::vector<IDataDiscover>& items, std::size_t first, std::size_t count) {
  // The end is capped at the list's size, so a last row may be short: with seven artists, row 2
  // starts at item 6 and gets one.
  std::vector<T> out;
  for (std::size_t i = first; i < std::min(items.size(), first + count); ++i)
    if (const auto* item = std::get_if<T>(&items[i])) out.push_back(*item);
  return out;
}

}  // namespace

engine::RecyclingListCell* ExtendDiscoverTopic::GetCellView(engine::RecyclingListView& list, int index) {
  // A negative index becomes 0 before the cast, which would otherwise turn it into a huge row
  // number.
  const auto row = static_cast<std::size_t>(std::max(0, index));
  switch (layout) {
    case Layout::Songs: {
      ItemSongGUI* cell = ItemSongGUI::Dequeue(list, songTemplate);
      const auto songs = Slice<const SongDataModel*>(dataDiscovers, row, 1);
      if (!songs.empty())
        cell->ItemSongUpdate(*songs.front(), index, SongDiscoverElement::kPlacement,
                             SongDiscoverElement::kFrom);
      return cell;
    }
    case Layout::ThreeArtists: {
      ThreeArtistOnExtend* cell = ThreeArtistOnExtend::Dequeue(list, threeArtistTemplate);
      // The priority becomes the cards' order, which makes FreeExtendAbove look above this panel.
      cell->Fill(Slice<ArtistInfo>(dataDiscovers, row * 3, 3), priority);
      return cell;
    }
    case Layout::TwoGenres: {
      TwoSongGenreExtend* cell = TwoSongGenreExtend::Dequeue(list, twoGenreTemplate);
      cell->Fill(Slice<SongGenreInfo>(dataDiscovers, row * 2, 2), priority);
      return cell;
    }
  }
  return nullptr;
}

void ExtendDiscoverTopic::OnEnable() {
  // A hidden panel skips the redraw; ExtendFromTopic reloads its rows when it next opens.
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] {
    if (currentStageShow && scroller) scroller->RefreshActiveCellViews();
  });
}

void ExtendDiscoverTopic::OnDisable() {
  profile_.Reset();
}

}  // namespace game
