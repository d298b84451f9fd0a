/*
 * Gives a list with just the first catalogue song, whatever the count, or an empty list when there
 * is none.
 */
#include "screens/discover/SongModelDiscoverTopic.h"

namespace game {

std::optional<std::vector<const SongDataModel*>> SongModelDiscoverTopic::GetData(int) {
  const SongCatalogue* catalogue = Catalogue();
  if (!catalogue || catalogue->songs.empty()) return std::vector<const SongDataModel*>{};
  return std::vector<const SongDataModel*>{&catalogue->songs.front()};
}

}  // namespace game
