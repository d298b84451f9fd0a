#pragma once
// Artists picked at random each time the strip is filled (the game's seeded random source, so a
// run with --seed N picks the same ones); all artists, in catalogue order, when count < 0.
#include "screens/discover/ArtistModelDiscover.h"

namespace game {

class ArtistByDayTopic : public ArtistModelDiscover {
 public:
  std::optional<std::vector<ArtistInfo>> GetData(int count) override;
};

}  // namespace game
