#pragma once
// The songs the player bought, in catalogue order (all of them, even beyond count), topped up to
// count with the catalogue's "free" songs (a bought free song may then appear twice); a negative count
// counts as 999999.
#include "screens/discover/SongModelDiscoverTopic.h"

namespace game {

class UnlockedSongTopic : public SongModelDiscoverTopic {
 public:
  std::optional<std::vector<const SongDataModel*>> GetData(int count) override;
};

}  // namespace game
