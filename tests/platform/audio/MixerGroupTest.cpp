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

}  // namespace
