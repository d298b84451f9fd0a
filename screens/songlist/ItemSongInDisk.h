#pragma once
// The home list's first cell: the last song played, its title and artist in a marquee, playing as
// the menu music; tapping it plays that song again at once (it was playable when it was played).
#include <optional>
#include <string>

#include "data/records/SongDataModel.h"
#include "platform/ui/RecyclingListView.h"

namespace game {

class ScrollText;

class ItemSongInDisk : public engine::RecyclingListCell {
 public:
  static constexpr const char* kPlacement = "recent_item";

  std::optional<SongDataModel> song;
  ScrollText* songName = nullptr;

  // The marquee's text: the title in bold, then the artist in italics.
  static std::string Caption(const SongDataModel& song);

  // Bound to the cell's button.
  void PlaySong();

  void OnEnable() override;
};

}  // namespace game
