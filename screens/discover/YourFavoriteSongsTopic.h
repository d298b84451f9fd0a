#pragma once
// The player's favourite songs (the first count favourites when count > 0), in catalogue order.
#include "screens/discover/SongModelDiscoverTopic.h"

namespace game {

class YourFavoriteSongsTopic : public SongModelDiscoverTopic {
 public:
  std::optional<std::vector<const SongDataModel*>> GetData(int count) override;
};

}  // namespace game
