// The discover search per keystroke over 10,000 generated songs and 1,000 artists, up to the rows
// handed to the results panel (goal: under 1 ms), beside a plain case-sensitive substring scan of
// the same names in the same run. "rows" is the number of result rows of the query. The names are
// upper-cased once, when the field takes focus (BM_DiscoverSearchIndex), not per keystroke.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "screens/discover/DiscoverSearch.h"

namespace {

constexpr int kSongs = 10000;
constexpr int kArtists = 1000;

// Titles and names with accents and capitals, as a real catalogue has them.
game::SongCatalogue Catalogue() {
  static const char* kWords[] = {"Für",   "Elise",   "Tình",   "Ca",      "Nocturne", "Berceuse", "Jingle",
                                 "Bells", "Ode",     "Joy",    "Prélude", "Étude",    "Minuet",   "Canon",
                                 "Waltz", "Lullaby", "Sonata", "Mazurka", "Song",     "Night"};
  game::SongCatalogue catalogue;
  for (int a = 0; a < kArtists; ++a)
    catalogue.artist.push_back({std::string(kWords[a % 20]) + "berg " + std::to_string(a)});
  for (int s = 0; s < kSongs; ++s) {
    const std::string title =
        std::string(kWords[s % 20]) + " " + kWords[(s / 20) % 20] + " No. " + std::to_string(s);
    catalogue.songs.emplace_back(s, title, catalogue.artist[s % kArtists].artistName, "free", 0, "hot",
                                 "a.mid", "");
  }
  return catalogue;
}

const char* kQueries[] = {"b", "be", "bel", "für", "tình ca", "no. 99", "zz"};

void BM_DiscoverSearch(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const game::SongCatalogue catalogue = Catalogue();
  const std::string query = kQueries[state.range(0)];
  game::DiscoverSearch search;
  search.IndexIfChanged(catalogue);  // as the field does when it takes focus
  std::size_t rows = 0;
  for (auto _ : state) {
    auto found = search.Find(catalogue, query);
    rows = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(query);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DiscoverSearch)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// Taking the names, once when the field takes focus (and again if the catalogue changed).
void BM_DiscoverSearchIndex(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const game::SongCatalogue catalogue = Catalogue();
  for (auto _ : state) {
    game::DiscoverSearch search;
    search.IndexIfChanged(catalogue);
    benchmark::DoNotOptimize(search);
  }
}
BENCHMARK(BM_DiscoverSearchIndex)->Unit(benchmark::kMicrosecond);

// The floor: the same rows by a case-sensitive find over the names as they are.
void BM_PlainSubstringScan(benchmark::State& state) {
  const game::SongCatalogue catalogue = Catalogue();
  const std::string query = kQueries[state.range(0)];
  std::size_t rows = 0;
  for (auto _ : state) {
    std::vector<game::IDataDiscover> found;
    game::ThreeArtistInfo row;
    for (const game::ArtistInfo& a : catalogue.artist) {
      if (a.artistName.find(query) == std::string::npos) continue;
      row.artists.push_back(a);
      if (row.artists.size() == game::ThreeArtistInfo::kPerRow) found.emplace_back(std::exchange(row, {}));
    }
    if (!row.artists.empty()) found.emplace_back(std::move(row));
    for (const game::SongDataModel& s : catalogue.songs)
      if (s.songName->find(query) != std::string::npos) found.emplace_back(&s);
    rows = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(query);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlainSubstringScan)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
