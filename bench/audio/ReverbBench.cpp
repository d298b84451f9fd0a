// The note bus's reverb per 256-frame buffer, "hall" at its own level, on a decaying chord. The
// goal: well under 5 % of the buffer's 5.33 ms on one core. "buffer_share_%" is that share
// (printed with a "/s" it does not have).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/Reverb.h"

namespace {

void BM_ReverbBuffer(benchmark::State& state) {
  using engine::audio::Reverb;
  using engine::audio::ReverbPreset;
  Reverb reverb;
  reverb.Set(ReverbPreset::Hall, Reverb::ShapeOf(ReverbPreset::Hall).mix);
  constexpr int kFrames = 256;
  std::vector<float> chord(48000 * 2);
  for (std::size_t i = 0; i < chord.size() / 2; ++i) {
    const double t = static_cast<double>(i) / 48000.0;
    const float v = static_cast<float>(
        0.2 * std::exp(-t * 2.0) *
        (std::sin(2 * std::numbers::pi * 262 * t) + std::sin(2 * std::numbers::pi * 392 * t)));
    chord[2 * i] = chord[2 * i + 1] = v;
  }
  std::vector<float> buffer(kFrames * 2);
  std::size_t at = 0;
  for (auto _ : state) {
    std::copy_n(chord.begin() + static_cast<std::ptrdiff_t>(at), buffer.size(), buffer.begin());
    at = (at + buffer.size()) % (chord.size() - buffer.size());
    reverb.Process(buffer.data(), kFrames);
    benchmark::DoNotOptimize(buffer.data());
  }
  const double bufferSeconds = kFrames / 48000.0;
  state.counters["buffer_share_%"] = benchmark::Counter(
      bufferSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReverbBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
