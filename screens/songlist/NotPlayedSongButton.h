#pragma once
// The shortcut to the songs not played yet: shown only while there are some; it opens them in the
// song-list popup.
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/core/Component.h"

namespace game {

class NotPlayedSongButton : public engine::Component {
 public:
  // Bound to the button.
  void OpenNotPlayedSonglist();

  void Start() override;

 private:
  static std::vector<SongDataModel> NotPlayedSongs();
};

}  // namespace game
