#pragma once
// Songs with a tag ("hot", "new", ...), in catalogue order; all of them when count <= 0.
#include "screens/discover/SongModelDiscoverTopic.h"

namespace game {

class PopularSongTopic : public SongModelDiscoverTopic {
 public:
  std::optional<std::vector<const SongDataModel*>> GetData(int count) override;
};

}  // namespace game
