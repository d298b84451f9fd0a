/*
 * Copies the front of the catalogue's genre list.
 */
#include "screens/discover/SongGenreTopic.h"

#include <algorithm>

namespace game {

std::optional<std::vector<SongGenreInfo>> SongGenreTopic::GetData(int count) {
  const SongCatalogue* catalogue = Catalogue();
  if (!catalogue) return std::vector<SongGenreInfo>{};
  const std::vector<SongGenreInfo>& genres = catalogue->SongGenreInfosList();
  if (count < 0) return genres;
  // The cut is held to the list's size: of 5 genres, count 8 gives 5 and count 0 gives none.
  return std::vector<SongGenreInfo>(genres.begin(),
                                    genres.begin() + std::min<std::ptrdiff_t>(count, std::ssize(genres)));
}

}  // namespace game
