/*
 * Sorts catalogue songs into genre groups by text match and makes new groups from set-up pictures.
 */
#include "songs/catalogue/SongGenreAssetData.h"

namespace game {

// The groups keep pointers into allSongs, so run this again whenever those records are replaced.
void SongGenreAssetData::InitSongGenre(const std::vector<SongDataModel>& allSongs) {
  for (auto& group : songsGenreDefines) {
    group.songs.clear();
    for (const auto& song : allSongs)
      if (song.genres && song.genres->find(group.genreName) != std::string::npos)
        group.songs.push_back(&song);
  }
}

void SongGenreAssetData::ReGenGenreFromSource() {
  for (const auto& picture : allGenre) {
    if (!picture) continue;
    const std::string& source = picture->source;
    const auto slash = source.find_last_of('/');
    // A source "art/Pop" names the group "Pop"; without a slash the whole source is the name.
    songsGenreDefines.push_back(
        SongGenreInfo{slash == std::string::npos ? source : source.substr(slash + 1), picture, {}});
  }
  allGenre.clear();
}

}  // namespace game
