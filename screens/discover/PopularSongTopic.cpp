/*
 * Filters the catalogue down to its tagged songs in one pass, handing out pointers into it; a
 * missing catalogue gives an empty list, not nullopt.
 */
#include "screens/discover/PopularSongTopic.h"

namespace game {

std::optional<std::vector<const SongDataModel*>> PopularSongTopic::GetData(int count) {
  std::vector<const SongDataModel*> songs;
  const SongCatalogue* catalogue = Catalogue();
  if (!catalogue) return songs;
  for (const SongDataModel& song : catalogue->songs) {
    if (count > 0 && static_cast<int>(songs.size()) >= count) break;
    if (!song.tag.value_or("").empty()) songs.push_back(&song);
  }
  return songs;
}

}  // namespace game
