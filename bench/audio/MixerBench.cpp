// Mixer cost per 256-frame buffer: 16 piano voices at lap rate 1.2 plus the backing track at 1.2
// through the "MyPitch" shifter at 1 / 1.2. The goal: under 5 % of the buffer's 5.33 ms on one core.
// "buffer_share_%" is that share (printed with a "/s" it does not have).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

engine::AudioClipPtr PianoKey(int key) {
  std::ifstream in(std::string(LANESONG_SOURCE_DIR) + "/assets/Piano/" + std::to_string(key) + ".mp3",
                   std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return engine::AudioClip::Decode(bytes, "key").clip;
}

engine::AudioClipPtr StereoTrack(double seconds) {
  const int rate = 44100;
  std::vector<float> s(static_cast<std::size_t>(seconds * rate) * 2);
  for (std::size_t i = 0; i < s.size() / 2; ++i) {
    const double t = static_cast<double>(i) / rate;
    s[2 * i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 220.0 * t) +
                                  0.1 * std::sin(2 * std::numbers::pi * 1760.0 * t));
    s[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 330.0 * t));
  }
  return engine::AudioClip::FromSamples("track", rate, 2, s);
}

void BM_MixerBuffer(benchmark::State& state) {
  engine::Engine::Reset();
  engine::AudioEngine::Open({engine::AudioOutput::External});
  std::vector<engine::AudioSource*> voices;
  for (int i = 0; i < 16; ++i) {
    auto* voice = engine::GameObject::Create("voice")->AddComponent<engine::AudioSource>();
    voice->SetClip(PianoKey(48 + i));
    voice->SetPitch(1.2f);
    voice->SetLoop(true);  // all 16 sound for the whole run
    voice->SetVolume(0.3f);
    voice->Play();
    voices.push_back(voice);
  }
  auto group = engine::AudioMixerGroup::CreatePitchShift("BackingTrack", "MyPitch");
  auto* track = engine::GameObject::Create("track")->AddComponent<engine::AudioSource>();
  track->SetClip(StereoTrack(30.0));
  track->SetOutputAudioMixerGroup(group);
  track->SetPitch(1.2f);
  track->SetLoop(true);
  group->SetFloat("MyPitch", 1.0f / 1.2f);
  track->Play();
  std::vector<float> buffer(256 * 2);
  for (int i = 0; i < 100; ++i) engine::AudioEngine::Render(buffer.data(), 256);  // past the shifter's start
  for (auto _ : state) {
    engine::AudioEngine::Render(buffer.data(), 256);
    benchmark::DoNotOptimize(buffer.data());
  }
  const double bufferSeconds = 256.0 / 48000.0;
  state.counters["buffer_share_%"] = benchmark::Counter(
      bufferSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::Engine::Reset();
  engine::AudioEngine::Close();
}
BENCHMARK(BM_MixerBuffer)->Unit(benchmark::kMicrosecond);

// The buffer in which the stretched track restarts (a lap's first tap): the shifter is filled at
// once, so this one buffer costs more; it must still fit well inside the buffer's 5.33 ms.
void BM_MixerBufferWithTrackRestart(benchmark::State& state) {
  engine::Engine::Reset();
  engine::AudioEngine::Open({engine::AudioOutput::External});
  auto group = engine::AudioMixerGroup::CreatePitchShift("BackingTrack", "MyPitch");
  auto* track = engine::GameObject::Create("track")->AddComponent<engine::AudioSource>();
  track->SetClip(StereoTrack(30.0));
  track->SetOutputAudioMixerGroup(group);
  track->SetPitch(1.2f);
  group->SetFloat("MyPitch", 1.0f / 1.2f);
  std::vector<float> buffer(256 * 2);
  for (auto _ : state) {
    track->SetTime(10.0);
    track->Play();
    engine::AudioEngine::Render(buffer.data(), 256);
    benchmark::DoNotOptimize(buffer.data());
    engine::AudioEngine::Update();
  }
  engine::Engine::Reset();
  engine::AudioEngine::Close();
}
BENCHMARK(BM_MixerBufferWithTrackRestart)->Unit(benchmark::kMicrosecond);

}  // namespace
