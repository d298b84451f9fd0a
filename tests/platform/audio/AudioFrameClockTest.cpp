#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioFrameClock.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/platform/audio/AudioTestSupport.h"

using namespace engine;

namespace {

// A device that takes 256-frame buffers whenever its own clock (running `speed` times the system
// clock) has used up the last one, through a frame loop at 60 frames a second by the system clock,
// one frame of which may stall. The camera moves by the engine's smoothed frame interval, the track
// by the device: over a 3-minute song they must stay within 10 ms.
struct Drift {
  double maxGap = 0.0;        // |track position - camera song time|, following the device clock
  double wallClockGap = 0.0;  // the same at the end, had the frames been timed by the system clock
};

Drift PlayThreeMinutes(double speed, double hitchSeconds) {
  Engine::Reset();
  EXPECT_TRUE(AudioEngine::Open({AudioOutput::External}));
  auto* track = GameObject::Create("track")->AddComponent<AudioSource>();
  track->SetClip(audiotest::Constant(0.0f, 185.0));
  AudioFrameClock clock;
  std::vector<float> buffer(256 * 2);
  double wall = 0.0, deviceFrames = 0.0, cameraTime = 0.0, wallSincePlay = 0.0;
  Drift drift;
  bool playing = false;
  for (int frame = 0; wall < 181.0; ++frame) {
    const double realDelta = frame == 3000 ? hitchSeconds : 1.0 / 60.0;
    wall += realDelta;
    while (deviceFrames + 256 <= wall * 48000.0 * speed) {
      AudioEngine::Render(buffer.data(), 256);
      deviceFrames += 256;
    }
    Engine::Step(clock.FrameInterval(realDelta, AudioEngine::ClockSeconds()));
    if (!playing && frame == 60) {
      track->Play();
      playing = true;
      continue;
    }
    if (!playing) continue;
    cameraTime += Time::smoothDeltaTime;
    wallSincePlay += realDelta;
    // The smoothed interval takes a few frames to absorb a hitch; judge from 0.5 s after it.
    const bool settling = frame >= 3000 && frame < 3030;
    if (!settling) drift.maxGap = std::max(drift.maxGap, std::abs(track->time() - cameraTime));
  }
  drift.wallClockGap = std::abs(track->time() - wallSincePlay);
  Engine::Reset();
  AudioEngine::Close();
  return drift;
}

TEST(AudioFrameClockTest, TilesStayWithTheMusicWhenTheDeviceClockRunsFast) {
  const Drift drift = PlayThreeMinutes(1.001, 1.0 / 60.0);
  EXPECT_LT(drift.maxGap, 0.010);
  EXPECT_GT(drift.wallClockGap, 0.15) << "the system clock alone would have drifted 180 ms";
}

TEST(AudioFrameClockTest, TilesStayWithTheMusicAfterAHitch) {
  const Drift drift = PlayThreeMinutes(1.0, 0.1 + 1.0 / 60.0);
  EXPECT_LT(drift.maxGap, 0.010);
}

TEST(AudioFrameClockTest, NeverGoesBackAndJumpsAfterADeviceRestart) {
  AudioFrameClock clock;
  EXPECT_DOUBLE_EQ(clock.FrameInterval(0.016, 10.0), 0.016);
  // The device stalls for 0.2 s: the clock slows down but never runs backwards.
  double previous = clock.seconds();
  for (int i = 0; i < 30; ++i) {
    EXPECT_GE(clock.FrameInterval(1.0 / 60.0, 10.0), 0.0);
    EXPECT_GE(clock.seconds(), previous);
    previous = clock.seconds();
  }
  // Far ahead (a restarted device): one jump.
  clock.FrameInterval(1.0 / 60.0, 20.0);
  EXPECT_NEAR(clock.seconds(), 20.0, 1e-9);
}

}  // namespace
