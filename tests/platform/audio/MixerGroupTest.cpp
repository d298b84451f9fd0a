#include <gtest/gtest.h>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/audio/AudioTestSupport.h"

using namespace engine;

namespace {

class MixerGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ASSERT_TRUE(AudioEngine::Open({AudioOutput::External}));
  }
  void TearDown() override {
    Engine::Reset();
    AudioEngine::Close();
  }
};

TEST_F(MixerGroupTest, OnlyTheExposedParameterIsKnown) {
  auto group = AudioMixerGroup::CreatePitchShift("Music", "MyPitch");
  float value = 0.0f;
  EXPECT_TRUE(group->GetFloat("MyPitch", value));
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_TRUE(group->SetFloat("MyPitch", 0.75f));
  EXPECT_TRUE(group->GetFloat("MyPitch", value));
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_FALSE(group->SetFloat("Volume", 0.5f));
  EXPECT_FALSE(group->GetFloat("Volume", value));
}

TEST_F(MixerGroupTest, RateSetsTheTempoAndThePitchShifterCorrectsThePitch) {
  struct Case {
    float rate, myPitch;
    double expectedHz;
  };
  // 440 Hz played faster, corrected back; at 2.0 the correction stops at 0.6, so it sounds 2 x 0.6 higher.
  const Case cases[] = {{1.0f, 1.0f, 440.0}, {1.2f, 1.0f / 1.2f, 440.0}, {2.0f, 0.6f, 440.0 * 2.0 * 0.6}};
  for (const Case& c : cases) {
    auto group = AudioMixerGroup::CreatePitchShift("Music", "MyPitch");
    auto* source = GameObject::Create("track")->AddComponent<AudioSource>();
    source->SetClip(audiotest::Sine(440.0, 4.0, 44100));
    source->SetOutputAudioMixerGroup(group);
    source->SetPitch(c.rate);
    group->SetFloat("MyPitch", c.myPitch);
    source->Play();
    const std::vector<float> out = audiotest::RenderLeft(48000);
    EXPECT_NEAR(audiotest::PeakFrequency(out, 24000, 36000, c.expectedHz * 0.92, c.expectedHz * 1.08),
                c.expectedHz, c.expectedHz * 0.01)
        << "rate " << c.rate;
    // What has been heard after 1 s: the rate times 1 s, less what is still inside the shifter.
    EXPECT_NEAR(source->time(), c.rate * 1.0, 0.15 * c.rate) << "rate " << c.rate;
    GameObject::DestroyImmediate(source->gameObject());
  }
}

TEST_F(MixerGroupTest, AStretchedTrackIsHeardFromItsSeekPointAtOnce) {
  // One second of silence, then a tone: seeking to 1.0 and playing at 1.2 sounds the tone in the
  // first buffer, not after the shifter has filled up.
  std::vector<float> samples(3 * 44100, 0.0f);
  for (std::size_t i = 44100; i < samples.size(); ++i)
    samples[i] =
        0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / 44100));
  auto group = AudioMixerGroup::CreatePitchShift("Music", "MyPitch");
  auto* source = GameObject::Create("track")->AddComponent<AudioSource>();
  source->SetClip(AudioClip::FromSamples("late tone", 44100, 1, samples));
  source->SetOutputAudioMixerGroup(group);
  source->SetPitch(1.2f);
  group->SetFloat("MyPitch", 1.0f / 1.2f);
  source->SetTime(1.0);
  source->Play();
  const std::vector<float> out = audiotest::RenderLeft(4800);
  EXPECT_LT(audiotest::FirstAbove(out, 0.1f), 480) << "within 10 ms";
  EXPECT_NEAR(source->time(), 1.0 + 0.1 * 1.2, 0.01);
}

}  // namespace
