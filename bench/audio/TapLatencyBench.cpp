// Tap to first sample, in frames and milliseconds, with the default 256-frame buffer: offline (the
// note is in the buffer of the tap's frame) and live on the SDL device when one opens (SDL's dummy
// driver where there is no sound card). The physical limit is the next buffer the device takes
// after the tap; the master bus's limiter adds its 48-frame (1 ms) look-ahead to both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

engine::AudioClipPtr Click() {
  return engine::AudioClip::FromSamples("click", 48000, 1, std::vector<float>(4800, 0.5f));
}

// Frames from "the device had taken `taken` frames when the tap was seen" to the note's first frame
// leaving the limiter, read back from the voice's published position.
double FirstSampleFrames(engine::AudioSource* source, std::int64_t taken) {
  for (;;) {
    const std::int64_t before = engine::AudioEngine::RenderedFrames();
    const double played = source->time() * engine::audio::kOutputRate;
    if (played > 0.0 && before == engine::AudioEngine::RenderedFrames())
      return static_cast<double>(before) - played - static_cast<double>(taken) +
             engine::audio::PeakLimiter::kLookahead;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void Report(benchmark::State& state, double frames, int taps, int buffer) {
  state.counters["tap_to_sample_frames"] = frames / taps;
  state.counters["tap_to_sample_ms"] = frames / taps * 1000.0 / engine::audio::kOutputRate;
  state.counters["buffer_frames"] = buffer;
}

void BM_TapLatency_Offline(benchmark::State& state) {
  engine::Engine::Reset();
  engine::AudioEngine::Open({engine::AudioOutput::Offline});
  auto* source = engine::GameObject::Create("voice")->AddComponent<engine::AudioSource>();
  source->SetClip(Click());
  double frames = 0.0;
  int taps = 0;
  for (auto _ : state) {
    engine::Engine::Step(1.0 / 60.0);
    const std::int64_t frameStart =
        engine::AudioEngine::RenderedFrames();  // the next frame's buffer starts here
    source->Play();                             // a tap seen during the next frame
    engine::Engine::Step(1.0 / 60.0);
    frames += FirstSampleFrames(source, frameStart);
    ++taps;
  }
  Report(state, frames, taps, 800);
  engine::Engine::Reset();
  engine::AudioEngine::Close();
}
BENCHMARK(BM_TapLatency_Offline)->Iterations(20);

void BM_TapLatency_Live(benchmark::State& state) {
  engine::Engine::Reset();
  if (!engine::AudioEngine::Open({engine::AudioOutput::Device})) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!engine::AudioEngine::Open({engine::AudioOutput::Device}))
      return state.SkipWithError("no SDL audio device");
    state.SetLabel("SDL dummy driver");
  }
  auto* source = engine::GameObject::Create("voice")->AddComponent<engine::AudioSource>();
  source->SetClip(Click());
  double frames = 0.0;
  int taps = 0;
  for (auto _ : state) {
    // Tap at an arbitrary moment between two buffers.
    std::this_thread::sleep_for(std::chrono::microseconds(7000 + 911 * (taps % 5)));
    const std::int64_t taken = engine::AudioEngine::RenderedFrames();
    source->Play();
    frames += FirstSampleFrames(source, taken);
    ++taps;
    source->Stop();
    engine::AudioEngine::Update();
  }
  Report(state, frames, taps, engine::AudioEngine::BufferFrames());
  engine::Engine::Reset();
  engine::AudioEngine::Close();
}
BENCHMARK(BM_TapLatency_Live)->Iterations(20)->UseRealTime();

}  // namespace
