// The audio and visual offsets on a stepped clock: the camera climbs 4.8 units (a tile) a second, so
// a millisecond is 0.0048 units; each frame is 1/60 s.
#include <cmath>

#include "PlayFixture.h"
#include "gameplay/PlayScene.h"
#include "gameplay/timing/HitErrors.h"
#include "gameplay/timing/TapTiming.h"
#include "gameplay/timing/TimingOffsets.h"

using namespace playtest;
using game::TileData;

namespace {

class TimingTest : public PlayTest {
 protected:
  // A run with one tile due at 1 s and the given offsets in the store.
  void StartWith(game::TimingOffsets offsets) {
    game::TimingOffsets::Write(offsets);
    session.data.perfectStreak = 0;  // the fixture's session outlives a case's scene
    Load({Group(1.0f, 480), Group(3.0f, 480)});
    StartRun();
    ReleaseStartTile();
    tile = ctrl->tileActives.at(0);
  }
  float RawLateMs() const {
    return game::TapTiming::LateMs(tile->transform().position().y, LineY(), ctrl->GetGameSpeed());
  }
  // Steps until the tile is at least `ms` past its due time, then taps where it is drawn; returns
  // how late the tap was against the due time.
  float TapWhenLate(float ms) {
    EXPECT_TRUE(StepUntil([&] { return RawLateMs() >= ms; }));
    const float late = RawLateMs();
    const engine::Vector2 p = Screen(tile, 0.5f);
    engine::InputSystem::PointerDown(2, p);
    engine::InputSystem::PointerUp(2, p);
    Step();
    EXPECT_TRUE(tile->isTapped);
    return late;
  }
  TileData* tile = nullptr;
};

TEST_F(TimingTest, TheAudioOffsetMovesTheDueTimeEveryTapIsJudgedAgainst) {
  struct Case {
    int audioMs;
    float tapLateMs;  // against the tile's due time, the moment its bottom edge is on the line
    bool perfect;
  };
  // The perfect window runs from the due time to a tile height (1 s here) after it.
  for (const Case c :
       {Case{0, -50.0f, false}, Case{0, 50.0f, true}, Case{0, 1050.0f, false}, Case{100, 50.0f, false},
        Case{100, 150.0f, true}, Case{100, 1050.0f, true}, Case{-100, -50.0f, true}}) {
    SetUp();
    StartWith({.audioMs = c.audioMs});
    const float late = TapWhenLate(c.tapLateMs);
    const game::HitErrors& errors = game::HitErrors::CurrentRun();
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_NEAR(errors.MeanMs(), late - static_cast<float>(c.audioMs), 0.5f)
        << c.audioMs << " " << c.tapLateMs;
    EXPECT_EQ(session.data.perfectStreak, c.perfect ? 1 : 0) << c.audioMs << " " << c.tapLateMs;
    TearDown();
  }
}

TEST_F(TimingTest, TheVisualOffsetDrawsTilesFurtherOnWhileTheLineKeepsItsSongPosition) {
  // Where the music line is drawn: a fixed distance above the camera's bottom edge.
  auto drawnLineY = [this] {
    return scene.camera->transform().position().y + game::PlayScene::kMusicLineFromCamera;
  };
  StartWith({.visualMs = 0});
  Step(30);
  const float lineAt0 = LineY();
  const float tileAboveDrawnLineAt0 = tile->transform().position().y - drawnLineY();
  TearDown();

  SetUp();
  StartWith({.visualMs = 100});
  Step(30);
  // The judgement's line is where the song's time puts it, as without the offset ...
  EXPECT_NEAR(LineY(), lineAt0, 1e-4f);
  // ... and the tile is drawn 100 ms (0.48 units) nearer the line than without it.
  EXPECT_NEAR(tileAboveDrawnLineAt0 - (tile->transform().position().y - drawnLineY()), 0.48f, 1e-3f);
  const float late = TapWhenLate(200.0f);
  EXPECT_NEAR(game::HitErrors::CurrentRun().MeanMs(), late, 0.5f);  // taps are judged by song time
}

TEST_F(TimingTest, AResumedRunKeepsTheVisualOffsetWithoutAddingItAgain) {
  StartWith({.visualMs = 100});
  Step(30);
  const float lift =
      scene.camera->transform().position().y - (LineY() - game::PlayScene::kMusicLineFromCamera);
  ctrl->Pause();
  ctrl->SeekMusicToTileAndPlay(tile);
  Step();
  const float liftAfter =
      scene.camera->transform().position().y - (LineY() - game::PlayScene::kMusicLineFromCamera);
  EXPECT_NEAR(lift, 0.48f, 1e-3f);
  EXPECT_NEAR(liftAfter, lift, 1e-3f);
}

TEST(TimingOffsetsTest, AFigureBeyondHalfASecondIsClamped) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch.path());
  engine::Settings::Close();
  engine::Settings::Open((scratch.path() / "prefs.json").string());
  engine::Settings::SetInt(game::TimingOffsets::kAudioKey, 90000);
  engine::Settings::SetInt(game::TimingOffsets::kVisualKey, -90000);
  EXPECT_EQ(game::TimingOffsets::Read(), (game::TimingOffsets{.audioMs = 500, .visualMs = -500}));
  engine::Settings::Close();
}

TEST(HitErrorsTest, MeanSpreadAndBinsOfARunsTaps) {
  game::HitErrors errors;
  EXPECT_EQ(errors.MeanMs(), 0.0f);
  EXPECT_EQ(errors.SpreadMs(), 0.0f);
  for (float ms : {-30.0f, -10.0f, 10.0f, 30.0f, 1000.0f, -1000.0f}) errors.Add(ms);
  errors.Add(std::nanf(""));  // not a tap time: left out
  EXPECT_EQ(errors.Count(), 6);
  EXPECT_NEAR(errors.MeanMs(), 0.0f, 1e-3f);
  EXPECT_NEAR(errors.SpreadMs(), std::sqrt((900.0f + 100.0f + 100.0f + 900.0f + 2e6f) / 6.0f), 1e-2f);
  struct Case {
    float ms;
    int bin;
  };
  for (const Case c : {Case{0.0f, 5}, Case{12.4f, 5}, Case{12.5f, 6}, Case{-12.6f, 4}, Case{112.4f, 9},
                       Case{112.5f, 10}, Case{5000.0f, 10}, Case{-5000.0f, 0}})
    EXPECT_EQ(game::HitErrors::BinOf(c.ms), c.bin) << c.ms;
  EXPECT_EQ(errors.Bins()[0], 1);
  EXPECT_EQ(errors.Bins()[10], 1);
}

}  // namespace
