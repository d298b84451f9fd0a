/*
 * Builds one list in two passes over the catalogue, bought songs first and then free ones.
 */
#include "screens/discover/UnlockedSongTopic.h"

namespace game {

std::optional<std::vector<const SongDataModel*>> UnlockedSongTopic::GetData(int count) {
  static constexpr int kAll = 999999;
  std::vector<const SongDataModel*> songs;
  const SongCatalogue* catalogue = Catalogue();
  if (!catalogue) return songs;
  if (count < 0) count = kAll;
  if (const UserDataModel* record = Record())
    for (const SongDataModel& song : catalogue->songs)
      if (record->isSongBought(song.id)) songs.push_back(&song);
  for (const SongDataModel& song : catalogue->songs) {
    // Count limits this pass only: 4 bought songs with count 3 add no free song, with count 6 up
    // to two.
    if (static_cast<int>(songs.size()) >= count) break;
    if (song.typeData == "free") songs.push_back(&song);
  }
  return songs;
}

}  // namespace game
