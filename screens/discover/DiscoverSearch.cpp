/*
 * Matches typed text against upper-cased copies of the catalogue's names. Find refreshes those
 * copies through IndexIfChanged, then scans them by position. Entry i of each name list must
 * therefore belong to entry i of the matching catalogue list.
 */
#include "screens/discover/DiscoverSearch.h"

#include <utility>

#include "screens/discover/TextCase.h"

namespace game {

void DiscoverSearch::IndexIfChanged(const SongCatalogue& catalogue) {
  const SongDataModel* firstSong = catalogue.songs.empty() ? nullptr : &catalogue.songs.front();
  const ArtistInfo* firstArtist = catalogue.artist.empty() ? nullptr : &catalogue.artist.front();
  if (firstSong == firstSong_ && catalogue.songs.size() == songCount_ && firstArtist == firstArtist_ &&
      catalogue.artist.size() == artistCount_ && !(songCount_ == 0 && artistCount_ == 0))
    return;
  firstSong_ = firstSong;
  songCount_ = catalogue.songs.size();
  firstArtist_ = firstArtist;
  artistCount_ = catalogue.artist.size();
  artistNames_.clear();
  for (const ArtistInfo& a : catalogue.artist) artistNames_.push_back(TextCase::Upper(a.artistName));
  // A song without a name still gets an empty entry, which keeps the positions aligned.
  songNames_.clear();
  for (const SongDataModel& s : catalogue.songs)
    songNames_.push_back(TextCase::Upper(s.songName.value_or("")));
}

std::vector<IDataDiscover> DiscoverSearch::Find(const SongCatalogue& catalogue, std::string_view text) {
  std::vector<IDataDiscover> rows;
  // An empty text would otherwise match every name.
  if (text.empty()) return rows;
  IndexIfChanged(catalogue);
  const std::string part = TextCase::Upper(text);
  // Gathers matches until full, then is swapped for an empty row: seven artists give rows of 3, 3
  // and 1.
  ThreeArtistInfo row;
  for (std::size_t i = 0; i < artistNames_.size(); ++i) {
    if (artistNames_[i].find(part) == std::string::npos) continue;
    row.artists.push_back(catalogue.artist[i]);
    if (row.artists.size() == ThreeArtistInfo::kPerRow) rows.emplace_back(std::exchange(row, {}));
  }
  if (!row.artists.empty()) rows.emplace_back(std::move(row));
  for (std::size_t i = 0; i < songNames_.size(); ++i)
    if (songNames_[i].find(part) != std::string::npos) rows.emplace_back(&catalogue.songs[i]);
  return rows;
}

}  // namespace game
