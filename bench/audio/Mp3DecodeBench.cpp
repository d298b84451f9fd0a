// MP3 decoding speed in multiples of real time, side by side with the mpg123 command-line decoder
// (float output, no writing: `mpg123 -q -t -e f32`) on the same file: a 60 s stereo 44.1 kHz track
// encoded here by lame at 192 kbps. The goal: at least the command-line decoder's speed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavWriter.h"

namespace {

constexpr double kSeconds = 60.0;

// The encoded track, removed again when the benchmark exits.
struct TempTrack {
  std::string path;
  ~TempTrack() {
    if (!path.empty()) std::filesystem::remove(path);
  }
};

const std::string& TrackPath() {
  static const TempTrack track{[] {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string wav = (dir / ("lanesong_bench_" + std::to_string(::getpid()) + ".wav")).string();
    const std::string mp3 = (dir / ("lanesong_bench_" + std::to_string(::getpid()) + ".mp3")).string();
    const int rate = 44100;
    std::vector<float> s(static_cast<std::size_t>(kSeconds * rate) * 2);
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
      const double t = static_cast<double>(i) / rate;
      // A chord with a slow beat and some noise-like partials, so the encoder has work to do.
      s[2 * i] =
          static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 220.0 * t) +
                             0.1 * std::sin(2 * std::numbers::pi * 277.2 * t * (1 + 0.001 * std::sin(t))) +
                             0.05 * std::sin(2 * std::numbers::pi * 3520.0 * t * t / kSeconds));
      s[2 * i + 1] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 329.6 * t) +
                                        0.05 * std::sin(2 * std::numbers::pi * 7040.0 * std::fmod(t, 1.3)));
    }
    engine::audio::WavWriter writer;
    writer.Open(wav, rate, 2);
    writer.Append(s);
    writer.Close();
    if (std::system(("lame --quiet -b 192 " + wav + " " + mp3).c_str()) != 0) return std::string();
    std::filesystem::remove(wav);
    return mp3;
  }()};
  return track.path;
}

void BM_DecodeMp3_Lanesong(benchmark::State& state) {
  if (TrackPath().empty()) return state.SkipWithError("lame is not installed");
  std::ifstream in(TrackPath(), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  for (auto _ : state) {
    engine::AudioClipResult clip = engine::AudioClip::Decode(bytes, "bench.mp3");
    if (!clip) return state.SkipWithError(clip.error.c_str());
    benchmark::DoNotOptimize(clip.clip.get());
  }
  state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeMp3_Lanesong)->Unit(benchmark::kMillisecond)->UseRealTime();

// A streamed clip is handed over after its first seconds; the rest decodes on a worker thread
// (waited for outside the timing, so the workers do not pile up).
void BM_StreamMp3_HandOver(benchmark::State& state) {
  if (TrackPath().empty()) return state.SkipWithError("lame is not installed");
  std::ifstream in(TrackPath(), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  for (auto _ : state) {
    engine::AudioClipResult clip = engine::AudioClip::Stream(bytes, "bench.mp3");
    if (!clip) return state.SkipWithError(clip.error.c_str());
    state.PauseTiming();
    while (!clip.clip->complete()) std::this_thread::yield();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StreamMp3_HandOver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeMp3_Mpg123Cli(benchmark::State& state) {
  if (TrackPath().empty()) return state.SkipWithError("lame is not installed");
  if (std::system("command -v mpg123 >/dev/null 2>&1") != 0)
    return state.SkipWithError("mpg123 is not installed");
  const std::string command = "mpg123 -q -t -e f32 " + TrackPath();
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) return state.SkipWithError("mpg123 failed");
  state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeMp3_Mpg123Cli)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
