#pragma once
// A strip of the catalogue's genres, in list order; all of them when count < 0.
#include "screens/discover/DiscoverTopic.h"
#include "songs/catalogue/SongGenreAssetData.h"

namespace game {

class SongGenreTopic : public DiscoverTopic<SongGenreInfo> {
 public:
  std::optional<std::vector<SongGenreInfo>> GetData(int count) override;
};

}  // namespace game
