// Text lookups on a table of 1,000 keys in 4 languages (goal: under 100 ns, no allocation on a hit)
// and reading that table (goal: under 5 ms). "allocs" counts heap allocations per lookup.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "platform/core/Log.h"
#include "session/l10n/Localization.h"

namespace {

constexpr int kKeys = 1000;

// Header row plus 1,000 rows of five tab-separated columns. The header names have to match the
// strings in BM_Get's languages array and the "Vietnamese" in BM_Init, since those pick the
// column.
std::string Table() {
  std::string text = "Key\tEnglish\tVietnamese\tSpanish\tGerman\n";
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = std::to_string(100 + k);
    text += key + "\tPlay the song number " + key + "\tChơi bài hát số " + key + "\tToca la canción número " +
            key + "\tSpiele das Lied Nummer " + key + "\n";
  }
  return text;
}

// The same 100 + k as in Table (100 to 1099), so that each lookup is a hit. Built ahead of the
// timed loop to keep string construction out of the measurement.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int k = 0; k < kKeys; ++k) keys.push_back(std::to_string(100 + k));
  return keys;
}

void BM_Get(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const std::string table = Table();
  const char* languages[] = {"English", "Vietnamese", "Spanish", "German"};
  game::Localization::Init(table, languages[state.range(0)], '\t');
  const std::vector<std::string> keys = Keys();
  std::size_t i = 0;
  // Taken after Init and Keys, so their allocations are not charged to the lookups.
  const long before = benchsupport::Allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::Localization::Get(keys[i], "default"));
    // Steps through the keys in table order and wraps from 999 to 0, so one cached entry does not
    // answer every lookup.
    i = (i + 1) % keys.size();
  }
  // kAvgIterations divides the total by the iteration count, which makes it a figure per lookup.
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before),
                                                benchmark::Counter::kAvgIterations);
  state.SetLabel(languages[state.range(0)]);
}
BENCHMARK(BM_Get)->DenseRange(0, 3);

void BM_Init(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const std::string table = Table();
  for (auto _ : state) benchmark::DoNotOptimize(game::Localization::Init(table, "Vietnamese", '\t'));
  // Each iteration parses the whole table, so the rate is table bytes per second.
  state.SetBytesProcessed(static_cast<long>(state.iterations() * table.size()));
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
