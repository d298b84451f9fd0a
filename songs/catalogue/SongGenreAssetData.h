#pragma once
// The genre groups: each group lists every song whose genres text contains the group's name.
#include <memory>
#include <string>
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/render/Sprite.h"

namespace game {

struct SongGenreInfo {
  std::string genreName;
  std::shared_ptr<engine::Sprite> genreSprite;
  std::vector<const SongDataModel*> songs;  // into the catalogue, in catalogue order
};

class SongGenreAssetData {
 public:
  std::vector<SongGenreInfo> songsGenreDefines;
  std::vector<std::shared_ptr<engine::Sprite>> allGenre;  // set-up only: pictures to turn into groups

  // Fills every group from the catalogue (case-sensitive substring of `genres`); a song may be in several.
  void InitSongGenre(const std::vector<SongDataModel>& allSongs);
  // Appends one group per picture of allGenre, named after the picture, then clears allGenre.
  void ReGenGenreFromSource();
};

}  // namespace game
