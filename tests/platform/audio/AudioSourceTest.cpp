/*
 * Plays sources through an engine opened with external output, so playback moves on only when a
 * test renders frames and every expected time follows from a frame count at 48 kHz. Each test gets
 * a freshly reset engine, puts clips on sources through the fixture, renders the left channel,
 * then checks either the reported position or the samples themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/audio/AudioTestSupport.h"

using namespace engine;
using audiotest::FirstAbove;
using audiotest::RenderLeft;

namespace {

// Output trails the mix by the limiter's look-ahead, so expected onsets are shifted by this many
// frames.
constexpr long kLatency = audio::PeakLimiter::kLookahead;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ASSERT_TRUE(AudioEngine::Open({AudioOutput::External}));
  }
  void TearDown() override {
    Engine::Reset();
    AudioEngine::Close();
  }
  AudioSource* NewSource(AudioClipPtr clip) {
    auto* source = GameObject::Create("voice")->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }
};

TEST_F(AudioSourceTest, PlayStartsInTheNextBufferAndPlayDelayedExactlyLater) {
  AudioSource* now = NewSource(audiotest::Constant(0.25f, 0.01));
  AudioSource* later = NewSource(audiotest::Constant(0.5f, 0.01));
  RenderLeft(512);  // the timeline is already running
  now->Play();
  later->PlayDelayed(0.25);
  EXPECT_TRUE(later->isPlaying()) << "a delayed source counts as playing from the call";
  // The thresholds tell the voices apart: 0.25 passes 0.1 but not 0.4. The delay is 0.25 s * 48000
  // = 12000 frames, and 14000 leaves room for the look-ahead on top.
  const std::vector<float> out = RenderLeft(14000);
  EXPECT_EQ(FirstAbove(out, 0.1f), kLatency);
  EXPECT_EQ(FirstAbove(out, 0.4f), kLatency + 12000);
}

TEST_F(AudioSourceTest, IsPlayingEndsWithTheClipUnlessItLoops) {
  AudioSource* once = NewSource(audiotest::Constant(0.1f, 0.01));
  AudioSource* looped = NewSource(audiotest::Constant(0.1f, 0.01));
  looped->SetLoop(true);
  once->Play();
  looped->Play();
  // The clips last 480 frames, so 2048 frames run past the end of one and through several rounds
  // of the other.
  RenderLeft(2048);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
}

TEST_F(AudioSourceTest, StopKeepsTheLastSeekAndPlayStartsThere) {
  AudioSource* s = NewSource(audiotest::Constant(0.1f, 2.0));
  s->SetTime(0.5);
  s->Play();
  RenderLeft(4800);
  EXPECT_NEAR(s->time(), 0.6, 1e-6);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.5);
  s->Play();
  // 2400 frames are 0.05 s, counted from the seek at 0.5; resuming from where Stop came would give
  // 0.65.
  RenderLeft(2400);
  EXPECT_NEAR(s->time(), 0.55, 1e-6);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource* s = NewSource(audiotest::Constant(0.1f, 2.0));
  s->Play();
  RenderLeft(4800);
  s->Pause();
  // These 0.1 s pass while paused; if they counted, the last position would be 0.3 instead of 0.2.
  RenderLeft(4800);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.1, 1e-6);
  s->UnPause();
  RenderLeft(4800);
  EXPECT_NEAR(s->time(), 0.2, 1e-6);
}

TEST_F(AudioSourceTest, RateChangesSpeedAndPitchWithoutAliasing) {
  // 10 kHz read 1.2 times as fast is 12 kHz; what is not 12 kHz is interpolation error or alias.
  AudioSource* s = NewSource(audiotest::Sine(10000.0, 1.0, 44100));
  s->SetPitch(1.2f);
  s->Play();
  const std::vector<float> out = RenderLeft(9600);
  EXPECT_NEAR(s->time(), 0.2 * 1.2, 1e-6);
  // The window skips the onset, where the look-ahead's silence would count as residual.
  EXPECT_LT(audiotest::ResidualRatio(out, 1000, 9000, 12000.0), 1e-6);  // below -60 dB
}

TEST_F(AudioSourceTest, LoudSumsAreLimitedSmoothlyAndNeverPastFullScale) {
  // Twenty voices at 1.095 (velocity 127) on a 200 Hz tone: about 11 times full scale.
  std::vector<AudioSource*> voices;
  for (int i = 0; i < 20; ++i) {
    voices.push_back(NewSource(audiotest::Sine(200.0, 1.0, 48000, 1.0f)));
    voices.back()->SetVolume(1.095f);
    // Nothing is rendered between the calls, so all voices start in the same buffer and their
    // peaks add up.
    voices.back()->Play();
  }
  const std::vector<float> out = RenderLeft(24000);
  float peak = 0.0f, largestStep = 0.0f;
  for (std::size_t i = 1; i < out.size(); ++i) {
    // std::max would silently drop a NaN here, so it has to be caught first.
    ASSERT_TRUE(std::isfinite(out[i]));
    peak = std::max(peak, std::abs(out[i]));
    largestStep = std::max(largestStep, std::abs(out[i] - out[i - 1]));
  }
  EXPECT_LE(peak, audio::PeakLimiter::kCeiling);
  EXPECT_GT(peak, 0.9f);
  // A 200 Hz sine at full scale moves at most 2 pi 200 / 48000 = 0.026 a sample; a hard clip or a
  // gain step would jump far more.
  EXPECT_LT(largestStep, 0.04f);
}

TEST_F(AudioSourceTest, SourcesFromAnEarlierEngineTakeAVoiceInTheNewOne) {
  AudioSource* s = NewSource(audiotest::Constant(0.5f, 0.5));
  s->Play();
  // Only the audio engine is closed; the game object and its source live on.
  AudioEngine::Close();
  ASSERT_TRUE(AudioEngine::Open({AudioOutput::External}));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // The onset is found only if the look-ahead is shorter than these 256 frames.
  EXPECT_EQ(FirstAbove(RenderLeft(256), 0.4f), kLatency);
}

}  // namespace
