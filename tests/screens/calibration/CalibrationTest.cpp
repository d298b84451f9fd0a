#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "gameplay/timing/TimingOffsets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "screens/calibration/CalibrationLayout.h"
#include "screens/calibration/CalibrationPass.h"
#include "screens/calibration/CalibrationScreen.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(CalibrationPassTest, EachTapIsMeasuredAgainstTheNearestBeatAndTheFirstFourDoNotCount) {
  CalibrationPass pass(10.0);
  EXPECT_DOUBLE_EQ(pass.BeatTime(2), 11.2);
  EXPECT_EQ(pass.NextBeat(5.0), 0);
  EXPECT_EQ(pass.NextBeat(10.0), 0);
  EXPECT_EQ(pass.NextBeat(10.01), 1);
  // Four wild taps while the player finds the beat, then twelve 30 ms late.
  for (double wild : {-0.25, 0.29, -0.2, 0.1}) {
    pass.Tap(pass.BeatTime(pass.Taps()) + wild);
    EXPECT_FALSE(pass.ResultMs());
  }
  EXPECT_NEAR(*CalibrationPass(10.0).Tap(10.62), 20.0f, 1e-3f);  // nearer the second beat than the first
  EXPECT_NEAR(*CalibrationPass(10.0).Tap(9.9), -100.0f, 1e-3f);  // before the first beat: early on it
  EXPECT_FALSE(CalibrationPass(10.0).Tap(9.6));                  // in the lead-in: no beat asked for it
  for (int k = 4; k < CalibrationPass::kTaps; ++k) pass.Tap(pass.BeatTime(k) + 0.030);
  ASSERT_TRUE(pass.Done());
  EXPECT_EQ(pass.ResultMs(), 30);
  EXPECT_FALSE(pass.Tap(20.0));  // done: further taps are not taken
}

class CalibrationScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::InputSystem::Reset();
    engine::Settings::Close();
    std::filesystem::create_directories(scratch.path());
    engine::Settings::Open((scratch.path() / "prefs.json").string());
    screen = CalibrationLayout::Build();
    Step();
  }
  void TearDown() override {
    engine::InputSystem::Reset();
    engine::Engine::Reset();
    engine::Settings::Close();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(kFrame);
  }
  void Click(const char* path) {
    engine::InputSystem::ClickPath(std::string("Calibration/") + path);
    Step();
  }
  // Taps each of the pass's 16 beats `lateMs` late, as an input script clicks the tap area: the
  // pass began in the frame just stepped, and the frame of each tap ends exactly at its moment.
  void TapPass(double lateMs) {
    const double firstBeat = engine::Time::time + CalibrationScreen::kLeadInSeconds;
    for (int k = 0; k < CalibrationPass::kTaps; ++k) {
      const double at = firstBeat + k * CalibrationPass::kBeatSeconds + lateMs / 1000.0;
      while (engine::Time::time + kFrame < at) Step();
      engine::InputSystem::ClickPath("Calibration/TapArea");
      engine::Engine::Step(at - engine::Time::time);
    }
  }

  testsupport::ScratchFolder scratch;
  CalibrationScreen* screen = nullptr;
};

TEST_F(CalibrationScreenTest, TwoPassesStoreTheAudioOffsetAndTheDisplaysLagBeyondIt) {
  Click("Buttons/Start");
  ASSERT_EQ(screen->phase(), CalibrationScreen::Phase::Audio);
  TapPass(30.0);
  EXPECT_EQ(screen->phase(), CalibrationScreen::Phase::Visual);
  EXPECT_NEAR(TimingOffsets::Read().audioMs, 30, 1);  // stored as soon as its pass ends
  TapPass(50.0);
  EXPECT_EQ(screen->phase(), CalibrationScreen::Phase::Idle);
  const TimingOffsets stored = TimingOffsets::Read();
  EXPECT_NEAR(stored.audioMs, 30, 1);
  EXPECT_NEAR(stored.visualMs, 20, 1);
  EXPECT_EQ(screen->audioText->text(), "Audio offset: +" + std::to_string(stored.audioMs) + " ms");
}

TEST_F(CalibrationScreenTest, OneMillisecondStepsAndResetAreStoredAtOnce) {
  Click("Audio/Plus");
  Click("Audio/Plus");
  Click("Visual/Minus");
  EXPECT_EQ(TimingOffsets::Read(), (TimingOffsets{.audioMs = 2, .visualMs = -1}));
  EXPECT_EQ(screen->visualText->text(), "Visual offset: -1 ms");
  Click("Buttons/Reset");
  EXPECT_EQ(TimingOffsets::Read(), TimingOffsets{});
  EXPECT_EQ(screen->audioText->text(), "Audio offset: 0 ms");
  Click("TapArea");  // before Start a tap measures nothing
  EXPECT_EQ(screen->phase(), CalibrationScreen::Phase::Idle);
}

}  // namespace
}  // namespace game
