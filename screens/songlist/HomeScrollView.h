#pragma once
// The "For you" home list: the last song played (a tall cell), the watch-an-ad cell, then the whole
// catalogue. It is a tab's song list like the location lists (the tabs fade it and carry its
// scroll offset the same way), with its own cells. Visible cells redraw when the player's data
// changes.
#include <functional>

#include "screens/songlist/SonglistScrollView.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemSongInDisk;

class HomeScrollView : public SonglistScrollView {
 public:
  static constexpr int kLastPlayedCell = 0;
  static constexpr int kAdCell = 1;
  static constexpr int kLeadingCells = 2;  // song cells follow: cell n shows catalogue song n - 2
  static constexpr float kLastPlayedHeight = 975.4f;
  static constexpr float kCellHeight = 240.0f;

  std::function<engine::RecyclingListCell*(engine::Transform* parent)> adCellTemplate;
  std::function<ItemSongInDisk*(engine::Transform* parent)> lastPlayedCellTemplate;

  // The last-played cell as the home list shows it: a large cover, the marquee and "Play".
  static ItemSongInDisk* BuildLastPlayedCell(engine::Transform* parent);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

  void OnEnable() override;
};

}  // namespace game
