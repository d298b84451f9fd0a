#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/audio/AudioTestSupport.h"

using namespace engine;

namespace {

// The game's speed change between laps: the track plays faster and the group's shifter takes the
// pitch back down (the first lap passes the shifter by).
void Speed(AudioSource& track, AudioMixerGroup& group, float factor) {
  track.SetPitch(factor);
  group.SetFloat("MyPitch", std::clamp(1.0f / factor, 0.6f, 1.0f));
}

double LargestStep(const std::vector<float>& s) {
  double largest = 0.0;
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(double{s[i]} - s[i - 1]));
  return largest;
}

// The longest run of samples within +-0.01 of zero.
long LongestQuiet(const std::vector<float>& s) {
  long longest = 0, run = 0;
  for (float x : s) {
    run = std::abs(x) < 0.01f ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(LapChangeTest, ASteadyToneGoesOnThroughEverySpeedChangeWithoutAGapOrAStep) {
  Engine::Reset();
  ASSERT_TRUE(AudioEngine::Open({AudioOutput::External}));
  auto group = AudioMixerGroup::CreatePitchShift("Music", "MyPitch");
  auto* track = GameObject::Create("track")->AddComponent<AudioSource>();
  track->SetClip(audiotest::Sine(440.0, 10.0, 44100));
  track->SetOutputAudioMixerGroup(group);
  track->Play();
  std::vector<float> heard = audiotest::RenderLeft(24000);
  heard.erase(heard.begin(), heard.begin() + audio::PeakLimiter::kLookahead);  // before the tone
  // Out of the bypass, from one stretched speed to the next, and back into the bypass.
  for (float factor : {1.2f, 1.4f, 1.0f}) {
    Speed(*track, *group, factor);
    const std::vector<float> lap = audiotest::RenderLeft(24000);
    heard.insert(heard.end(), lap.begin(), lap.end());
  }
  // The tone's own largest step, at the 1.4 speed the shifter may still sound for its 10 ms fade.
  const double own = 2.0 * std::numbers::pi * 440.0 * 1.4 * 0.5 / 48000;
  EXPECT_LT(LargestStep(heard), own * 1.05);
  // A 440 Hz tone is within 0.01 of zero for 2 samples at a time; a dropout lasts milliseconds.
  EXPECT_LE(LongestQuiet(heard), 4);
  Engine::Reset();
  AudioEngine::Close();
}

}  // namespace
