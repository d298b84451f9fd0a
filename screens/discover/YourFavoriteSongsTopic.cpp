/*
 * Walks the catalogue and keeps the songs whose ids are in the player's saved favourites, so ids
 * the catalogue lacks drop out.
 */
#include "screens/discover/YourFavoriteSongsTopic.h"

#include <algorithm>

namespace game {

std::optional<std::vector<const SongDataModel*>> YourFavoriteSongsTopic::GetData(int count) {
  std::vector<const SongDataModel*> songs;
  const SongCatalogue* catalogue = Catalogue();
  const UserDataModel* record = Record();
  if (!catalogue || !record || !record->list_song_favorites || record->list_song_favorites->empty())
    return songs;
  const std::vector<int>& favorites = *record->list_song_favorites;
  // The limit cuts the saved list before matching: with count 3 and one of those ids unknown, at
  // most two songs come back.
  const auto end = count > 0 ? favorites.begin() + std::min<std::ptrdiff_t>(count, std::ssize(favorites))
                             : favorites.end();
  for (const SongDataModel& song : catalogue->songs)
    if (std::find(favorites.begin(), end, song.id) != end) songs.push_back(&song);
  return songs;
}

}  // namespace game
