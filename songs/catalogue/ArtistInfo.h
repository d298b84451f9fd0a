#pragma once
// One distinct artist of the catalogue, as offered by the discover screen.
#include <string>

namespace game {

struct ArtistInfo {
  std::string artistName;
};

}  // namespace game
