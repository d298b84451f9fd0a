#pragma once
// One row of artists in the search results: up to three, in catalogue order.
#include <vector>

#include "songs/catalogue/ArtistInfo.h"

namespace game {

struct ThreeArtistInfo {
  static constexpr std::size_t kPerRow = 3;
  std::vector<ArtistInfo> artists;
};

}  // namespace game
