/*
 * Sorts the player's own played records by lastTimePlayed, then turns the first of them into
 * catalogue songs.
 */
#include "screens/discover/RecentlyPlayedTopic.h"

#include <algorithm>

namespace game {

std::optional<std::vector<const SongDataModel*>> RecentlyPlayedTopic::GetData(int count) {
  std::vector<const SongDataModel*> songs;
  const SongCatalogue* catalogue = Catalogue();
  UserDataModel* record = Record();
  if (!catalogue || !record) return songs;
  std::vector<UserDataSong>& played = record->song_data;
  std::stable_sort(played.begin(), played.end(), [](const UserDataSong& a, const UserDataSong& b) {
    return a.lastTimePlayed > b.lastTimePlayed;
  });
  // The cut comes before the lookup, so a record whose id is not in the catalogue uses up a place:
  // count 3 with one such id gives two songs.
  const std::size_t kept =
      count > 0 ? std::min(played.size(), static_cast<std::size_t>(count)) : played.size();
  for (std::size_t i = 0; i < kept; ++i)
    if (const SongDataModel* song = catalogue->GetSongModelWithId(played[i].id)) songs.push_back(song);
  return songs;
}

}  // namespace game
