#pragma once
// A full-list panel: a whole topic, an artist's or a genre's songs, as a recycling list of song
// rows, rows of three artists or rows of two genres. Cards inside it carry the panel's priority as
// their order, so a tap there opens the next panel above. Visible rows are redrawn on every profile
// change while the panel is shown.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RecyclingListView.h"
#include "screens/discover/DiscoverManager.h"
#include "screens/discover/IDataDiscover.h"
#include "screens/discover/ThreeArtistOnExtend.h"
#include "screens/discover/TwoSongGenreExtend.h"
#include "screens/songlist/ItemSongGUI.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ExtendDiscoverTopic : public DiscoverManager, public engine::IRecyclingListDataSource {
 public:
  enum class Layout { Songs, ThreeArtists, TwoGenres };
  static constexpr float kSongRowHeight = 245.0f;

  engine::RecyclingListView* scroller = nullptr;
  engine::Text* titleText = nullptr;  // what the list is (a topic, an artist, a genre)
  ItemSongGUI::Template songTemplate;
  ThreeArtistOnExtend::Template threeArtistTemplate;
  TwoSongGenreExtend::Template twoGenreTemplate;
  std::vector<IDataDiscover> dataDiscovers;
  Layout layout = Layout::Songs;
  int length = 0;  // rows
  float heightItem = kSongRowHeight;

  // Shows `list` (songs, artists or genres) under `title` and opens the panel.
  template <class T>
  void ExtendFromTopic(const std::vector<T>& list, const std::string& title = "");

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Open(std::size_t count, const std::string& title);
  engine::Subscription profile_;
};

template <class T>
void ExtendDiscoverTopic::ExtendFromTopic(const std::vector<T>& list, const std::string& title) {
  gameObject()->SetActive(true);
  dataDiscovers.assign(list.begin(), list.end());
  const int n = static_cast<int>(list.size());
  if constexpr (std::is_same_v<T, const SongDataModel*>) {
    layout = Layout::Songs;
    length = n;
    heightItem = kSongRowHeight;
  } else if constexpr (std::is_same_v<T, ArtistInfo>) {
    layout = Layout::ThreeArtists;
    length = (n + 2) / 3;
    heightItem = ThreeArtistOnExtend::kHeight;
  } else {
    static_assert(std::is_same_v<T, SongGenreInfo>, "a full list shows songs, artists or genres");
    layout = Layout::TwoGenres;
    length = (n + 1) / 2;
    heightItem = TwoSongGenreExtend::kHeight;
  }
  Open(list.size(), title);
}

}  // namespace game
