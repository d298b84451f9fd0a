#pragma once
// The songs played last, newest first. Orders the player's played records by finish time, newest
// first, in the record itself (equal times keep their order).
#include "screens/discover/SongModelDiscoverTopic.h"

namespace game {

class RecentlyPlayedTopic : public SongModelDiscoverTopic {
 public:
  std::optional<std::vector<const SongDataModel*>> GetData(int count) override;
};

}  // namespace game
