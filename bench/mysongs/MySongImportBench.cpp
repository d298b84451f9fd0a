// Import of a 3-minute, 10-track song as one of the player's own: notes read, tile track chosen, note
// file written, accompaniment rendered and encoded. The goal is under 3 s on one core
// (taskset -c 0 build/bench/bench/mysongs/bench_mysongs). `bench_mysongs --write-song FILE.mid`
// writes the song instead, for the window's benchmark (bench/mysongs-window) to drop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "songs/mysongs/MySongImport.h"
#include "tests/support/MidiBytes.h"

namespace {

using testing_midi::TrackBytes;

constexpr int kSeconds = 180;
constexpr std::uint32_t kTicksPerSecond = 960;  // 480 a quarter at 120 bpm

// One instrument playing `key` (and its chord tones) every `step` ticks for the whole song.
TrackBytes Part(const char* name, int channel, int program, int key, std::uint32_t step, int chord) {
  TrackBytes t;
  t.Name(name);
  t.Event(0, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)});
  const std::uint32_t notes = kSeconds * kTicksPerSecond / step;
  for (std::uint32_t n = 0; n < notes; ++n) {
    const int root = key + static_cast<int>((n / 4) % 5) * 2;  // a little movement, so no two bars match
    for (int c = 0; c < chord; ++c) t.On(0, root + 4 * c, 90, channel);
    for (int c = 0; c < chord; ++c) t.Off(c == 0 ? step : 0, root + 4 * c, channel);
  }
  return t.End();
}

std::vector<std::uint8_t> TenTrackSong() {
  TrackBytes conductor;
  conductor.Name("Bench song").Tempo(0, 500000).TimeSignature(0, 4, 2).End();
  return testing_midi::MidiFileBytes(
      {conductor, Part("Melody", 0, 0, 72, 240, 1), Part("Strings", 1, 48, 60, 960, 3),
       Part("Bass", 2, 33, 36, 480, 1), Part("Organ", 3, 19, 55, 1920, 3), Part("Guitar", 4, 25, 52, 240, 2),
       Part("Flute", 5, 73, 79, 480, 1), Part("Brass", 6, 61, 58, 960, 2), Part("Harp", 7, 46, 67, 120, 1),
       Part("Pad", 8, 89, 48, 3840, 3), Part("Drums", 9, 0, 36, 240, 2)});
}

void ImportTenTrackSong(benchmark::State& state) {
  const std::vector<std::uint8_t> song = TenTrackSong();
  for (auto _ : state) {
    game::ImportOutcome out = game::MySongImport::FromBytes(song, "Bench.mid", {});
    if (!out) state.SkipWithError(out.error.c_str());
    benchmark::DoNotOptimize(out);
  }
  state.counters["fileBytes"] = static_cast<double>(song.size());
}
BENCHMARK(ImportTenTrackSong)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-song") == 0) {
    const std::vector<std::uint8_t> song = TenTrackSong();
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
    if (!out) {
      std::fprintf(stderr, "bench_mysongs: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
