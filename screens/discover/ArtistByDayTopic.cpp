/*
 * Picks artists by sorting the catalogue on random keys and taking the first `count`, so no
 * catalogue entry is picked twice. Without a catalogue the result is an empty list.
 */
#include "screens/discover/ArtistByDayTopic.h"

#include <algorithm>

#include "platform/core/RandomSource.h"

namespace game {

std::optional<std::vector<ArtistInfo>> ArtistByDayTopic::GetData(int count) {
  const SongCatalogue* catalogue = Catalogue();
  if (!catalogue) return std::vector<ArtistInfo>{};
  if (count < 0) return catalogue->artist;
  // Ordered by a fresh random key per artist.
  std::vector<std::pair<float, const ArtistInfo*>> keyed;
  for (const ArtistInfo& artist : catalogue->artist)
    keyed.emplace_back(engine::RandomSource::Value(), &artist);
  // Compares the keys alone; equal keys keep catalogue order, not the order of pointer addresses.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ArtistInfo> picked;
  // Asking for more artists than exist returns them all, shuffled.
  for (std::size_t i = 0; i < std::min(keyed.size(), static_cast<std::size_t>(count)); ++i)
    picked.push_back(*keyed[i].second);
  return picked;
}

}  // namespace game
