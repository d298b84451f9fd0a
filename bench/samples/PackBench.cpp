// Installing an instrument: an 88-key sample pack held in memory (the built-in piano's 88 MP3s,
// zipped as the content server's packs are, stored; or the zip LANESONG_BENCH_PACK names) unpacked
// into its folder and its 88 clips decoded, on one core (goal: under 300 ms), with the clips'
// memory; and each half alone.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "songs/samples/SamplePackFolder.h"
#include "songs/samples/SamplePacks.h"

namespace {

// Times unpacking a sample pack and decoding its clips, first as one job and then as two. The
// three benchmarks share one fixture, which is built on first use and holds the zip in memory and
// a scratch data folder named after the process. Install writes the pack below that folder and
// LoadSampleInLocal reads it back by a path relative to it, so the data folder has to be set
// first. The unzip loops delete the unpacked files off the clock before each install.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// 21 to 108 inclusive gives 108 - 21 + 1 = 88 keys. The same numbers name the MP3s in the built
// pack and select the clips to decode.
std::vector<std::uint8_t> Keys() {
  std::vector<std::uint8_t> keys;
  for (int key = 21; key <= 108; ++key) keys.push_back(static_cast<std::uint8_t>(key));
  return keys;
}

struct Bench {
  std::filesystem::path data;
  std::vector<std::uint8_t> zip;

  Bench() {
    engine::Log::SetConsoleEnabled(false);
    data = std::filesystem::temp_directory_path() / ("lanesong-bench-pack-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::AppInfo::SetDataFolder(data.string());
    // A pack named here skips the building below, but it is still installed as piano_pack and
    // decoded with the numbers from Keys.
    if (const char* own = std::getenv("LANESONG_BENCH_PACK")) {
      zip = ReadAll(own);
      return;
    }
    const std::string path = (data / "pack.zip").string();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    std::vector<std::vector<std::uint8_t>> mp3s;
    mp3s.reserve(88);
    for (const std::uint8_t key : Keys()) {
      mp3s.push_back(ReadAll(std::filesystem::path(LANESONG_SOURCE_DIR) / "assets/Piano" /
                             (std::to_string(key) + ".mp3")));
      // The last argument 0 leaves the bytes with mp3s. libzip keeps the pointer and reads through
      // it when the archive is closed, so mp3s has to outlive zip_close.
      zip_source_t* source = zip_source_buffer(archive, mp3s.back().data(), mp3s.back().size(), 0);
      const zip_int64_t index = zip_file_add(archive, (std::to_string(key) + ".mp3").c_str(), source, 0);
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The archive is written out here, so the file can be read back only after this call.
    zip_close(archive);
    zip = ReadAll(path);
  }
  ~Bench() { std::filesystem::remove_all(data); }
  void Uninstall() const { std::filesystem::remove_all(data / "Samples"); }
  bool Install() const { return game::SamplePackFolder::Install(zip, data.string(), "piano_pack"); }
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void BM_UnzipAndDecodeAPack(benchmark::State& state) {
  Bench& bench = Shared();
  std::int64_t clipBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.Uninstall();
    state.ResumeTiming();
    if (!bench.Install()) state.SkipWithError("the pack did not install");
    game::SamplePacks::Clips clips = game::SamplePacks::LoadSampleInLocal(Keys(), "Samples/piano_pack");
    // Read while clips is still in scope, so the clips just decoded are counted. The counter
    // reports the last iteration's figure.
    clipBytes = engine::AudioClip::LiveBytes();
    benchmark::DoNotOptimize(clips);
  }
  state.counters["zipBytes"] = static_cast<double>(bench.zip.size());
  state.counters["clipBytes"] = static_cast<double>(clipBytes);
}
BENCHMARK(BM_UnzipAndDecodeAPack)->Unit(benchmark::kMillisecond);

void BM_UnzipAPack(benchmark::State& state) {
  Bench& bench = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    bench.Uninstall();
    state.ResumeTiming();
    if (!bench.Install()) state.SkipWithError("the pack did not install");
  }
}
BENCHMARK(BM_UnzipAPack)->Unit(benchmark::kMillisecond);

void BM_DecodeAnInstalledPack(benchmark::State& state) {
  Bench& bench = Shared();
  // One install before the loop leaves file reading and decoding as the timed work.
  bench.Uninstall();
  if (!bench.Install()) state.SkipWithError("the pack did not install");
  for (auto _ : state)
    benchmark::DoNotOptimize(game::SamplePacks::LoadSampleInLocal(Keys(), "Samples/piano_pack"));
}
BENCHMARK(BM_DecodeAnInstalledPack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
