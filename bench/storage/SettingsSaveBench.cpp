// What a save of the settings store costs the thread that asks for it: the synchronous Save (a
// file sync and a rename, which the start tap used to wait for) against SaveInBackground (a
// snapshot handed to the writer thread). The store holds 60 keys, about what a player's has.
// FlushSaves after the timed loop writes what is left, so both loops end with the file on disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/Settings.h"

namespace {

// A folder of its own under the system's temporary folder, removed afterwards.
struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanesong-settings-XXXXXX").string();
    path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~Scratch() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  std::string path;
};

void FillStore(const Scratch& scratch) {
  engine::Settings::Open(scratch.path + "/settings.json");
  for (int i = 0; i < 60; ++i) engine::Settings::SetInt("KEY_NUMBER_" + std::to_string(i), i * 7919);
}

void BM_SettingsSave(benchmark::State& state) {
  Scratch scratch;
  FillStore(scratch);
  int started = 0;
  for (auto _ : state) {
    engine::Settings::SetInt("SONG_START_COUNT", ++started);
    if (!engine::Settings::Save()) state.SkipWithError("the store was not saved");
  }
  engine::Settings::Close();
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SettingsSaveInBackground(benchmark::State& state) {
  Scratch scratch;
  FillStore(scratch);
  int started = 0;
  for (auto _ : state) {
    engine::Settings::SetInt("SONG_START_COUNT", ++started);
    if (!engine::Settings::SaveInBackground()) state.SkipWithError("the store was not saved");
  }
  if (!engine::Settings::FlushSaves()) state.SkipWithError("a background save failed");
  engine::Settings::Close();
}
BENCHMARK(BM_SettingsSaveInBackground)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
