// XReader.Load on a generated 10,000-row song catalogue; reports rows per second.
#include <benchmark/benchmark.h>

#include <string>

#include "data/records/SongDataModel.h"
#include "data/tables/XReader.h"
#include "platform/core/Log.h"

namespace {

// Measures how fast a tab-separated table becomes song records. The text is built once before the
// timed loop, so an iteration covers the parse and the release of its records. The row count feeds
// both the generator and the rate, which keeps the two in step.
constexpr int kRows = 10000;

// Rows have the header's 14 columns in the same order, and lines end in CRLF. Row 301 is by
// "Artist 1 ft. Guest", free, with typeValue 1; rows whose number divides by 3 are diamond.
std::string MakeCatalogue() {
  std::string text =
      "id\tsongName\tauthor\tgenres\ttag\ttypeData\ttypeValue\tlocation\turlMidiFile\turlSongFile\ttickPerTil"
      "e\t"
      "theme\tdurationPart\tspeedOnPart\r\n";
  for (int i = 0; i < kRows; ++i) {
    const std::string n = std::to_string(i);
    text += n + "\tSong number " + n + "\tArtist " + std::to_string(i % 300) +
            " ft. Guest\tclassic,pop\tHOT\t" + (i % 3 ? "free" : "diamond") + "\t" + std::to_string(i % 50) +
            "\thot,classic,new\t" + "https://content.example.org/data/Songs/" + n +
            ".inc\thttps://content.example.org/data/Songs/" + n + ".mp3\t48\tnight\t0;30;60\t1;1.2;1.5\r\n";
  }
  return text;
}

void BM_XReaderLoadCatalogue(benchmark::State& state) {
  const std::string catalogue = MakeCatalogue();
  for (auto _ : state) {
    auto songs = game::XReader::Load<game::SongDataModel>(catalogue, '\t');
    benchmark::DoNotOptimize(songs);
  }
  state.SetItemsProcessed(state.iterations() * kRows);  // items/s = rows per second
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(catalogue.size()));
}
BENCHMARK(BM_XReaderLoadCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
