#pragma once
// The search behind the discover screen's field: the artists whose name holds the text, in rows of
// three, then the songs whose title holds it, both in catalogue order, letter case ignored
// (TextCase). Nothing else is searched (not an artist's songs, not a song's artist). The names are
// kept upper-cased between keystrokes (10,000 titles per keystroke) and taken again when the
// catalogue's lists change size or place.
#include <string>
#include <string_view>
#include <vector>

#include "screens/discover/IDataDiscover.h"
#include "songs/catalogue/SongCatalogue.h"

namespace game {

class DiscoverSearch {
 public:
  // The result rows for `text`; none for an empty text.
  std::vector<IDataDiscover> Find(const SongCatalogue& catalogue, std::string_view text);
  // Takes the names now if they are not taken yet (about 2 ms for 10,000 songs, so the field does
  // it when it takes focus, not on the first keystroke).
  void IndexIfChanged(const SongCatalogue& catalogue);

 private:
  const SongDataModel* firstSong_ = nullptr;
  std::size_t songCount_ = 0;
  const ArtistInfo* firstArtist_ = nullptr;
  std::size_t artistCount_ = 0;
  std::vector<std::string> artistNames_;  // upper case, one per catalogue artist
  std::vector<std::string> songNames_;    // upper case, one per catalogue song
};

}  // namespace game
