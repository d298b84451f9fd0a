// Speed of the note pipeline: the MIDI reader alone, and read + convert + group, on the shared
// songs and on a generated song of over 20 MB. Rates are MB/s (bytes_per_second) and notes/s
// (items_per_second).
//
//   bench_midi                                   run the benchmarks
//   bench_midi --write-large-file PATH [NOTES_PER_TRACK]
//                                                write the generated song (for the comparison script)
//   bench_midi --time-read REPEAT FILE...        best time of REPEAT reads of each file, one JSON line each
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/midi/LargeSong.h"
#include "gameplay/notes/TileSequenceBuilder.h"
#include "platform/core/Log.h"
#include "platform/midi/MidiReader.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<Bytes>& SharedSongs() {
  static const std::vector<Bytes> songs = [] {
    std::vector<Bytes> all;
    const fs::path folder = fs::path(LANESONG_TESTDATA_DIR) / "midi" / "songs";
    if (fs::is_directory(folder))
      for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".mid") all.push_back(ReadFile(entry.path()));
    return all;
  }();
  return songs;
}

// Four note tracks after a tempo track: tiles follow the last track (the tile-track rule).
const std::vector<Bytes>& LargeSong() {
  static const std::vector<Bytes> song = {bench::MakeLargeSong()};
  return song;
}

// One note track after a tempo track: the automatic grouping rule.
const std::vector<Bytes>& LargeSongTwoTracks() {
  static const std::vector<Bytes> song = {bench::MakeLargeSong({.noteTracks = 1, .notesPerTrack = 2560000})};
  return song;
}

std::int64_t NoteCount(const Bytes& bytes) {
  game::TileSequenceBuilder builder;
  if (!builder.OnInitMidiFile(bytes, 48, true, ".mid")) return 0;
  std::int64_t notes = 0;
  for (const game::TrackData& track : *builder.midiData->tracks) notes += track.NoteCount();
  return notes;
}

void SetRates(benchmark::State& state, const std::vector<Bytes>& files) {
  std::int64_t bytes = 0, notes = 0;
  for (const Bytes& file : files) bytes += static_cast<std::int64_t>(file.size()), notes += NoteCount(file);
  state.SetBytesProcessed(bytes * state.iterations());
  state.SetItemsProcessed(notes * state.iterations());
}

void Read(benchmark::State& state, const std::vector<Bytes>& (*files)()) {
  if (files().empty()) return state.SkipWithError("no files (shared test data missing?)");
  for (auto _ : state)
    for (const Bytes& file : files()) {
      engine::MidiReadResult result = engine::MidiReader::Read(file);
      benchmark::DoNotOptimize(result);
    }
  SetRates(state, files());
}

// state.range(0): 1 = notes sound on taps (tiles by the song's rule), 0 = backing track (one tile a note).
void ReadConvertGroup(benchmark::State& state, const std::vector<Bytes>& (*files)()) {
  if (files().empty()) return state.SkipWithError("no files (shared test data missing?)");
  for (auto _ : state)
    for (const Bytes& file : files()) {
      game::TileSequenceBuilder builder;
      benchmark::DoNotOptimize(builder.OnInitMidiFile(file, 48, state.range(0) == 1, ".mid"));
    }
  SetRates(state, files());
}

BENCHMARK_CAPTURE(Read, SharedSongs, SharedSongs)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadConvertGroup, SharedSongs, SharedSongs)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Read, LargeSong, LargeSong)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadConvertGroup, LargeSong, LargeSong)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadConvertGroup, LargeSongTwoTracks, LargeSongTwoTracks)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

int TimeReads(int repeat, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const Bytes bytes = ReadFile(path);
    double best = 1e30;
    std::size_t events = 0;
    for (int i = 0; i < repeat; ++i) {
      const auto start = std::chrono::steady_clock::now();
      engine::MidiReadResult result = engine::MidiReader::Read(bytes);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count());
      if (!result) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), result.error.c_str());
        return 1;
      }
      events = 0;
      for (const auto& track : result.file->tracks) events += track.events.size();
    }
    std::printf("%s\n",
                fmt::format(R"({{"file": "{}", "seconds": {}, "events": {}}})", path, best, events).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if ((args.size() == 2 || args.size() == 3) && args[0] == "--write-large-file") {
    bench::LargeSongShape shape;
    if (args.size() == 3) shape.notesPerTrack = std::stoi(args[2]);
    const Bytes song = bench::MakeLargeSong(shape);
    std::ofstream(args[1], std::ios::binary)
        .write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
    return 0;
  }
  if (args.size() >= 3 && args[0] == "--time-read")
    return TimeReads(std::max(1, std::stoi(args[1])), std::vector<std::string>(args.begin() + 2, args.end()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
