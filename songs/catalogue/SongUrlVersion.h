#pragma once
// One entry of the catalogue's version table: the catalogue address for `version` and later.
#include <string>

namespace game {

struct SongUrlVersion {
  std::string version;
  std::string url;
};

}  // namespace game
