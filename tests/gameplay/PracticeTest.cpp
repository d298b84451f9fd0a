// Practice runs in the game loop: speed, a section of bars (started at A, ended or repeated at B
// with the backing track in time), and wait mode (tiles hold at the music line; a wrong tap only
// lights the right lane).
#include <gtest/gtest.h>

#include "gameplay/LaneHint.h"
#include "gameplay/notes/SongBars.h"
#include "tests/gameplay/PlayFixture.h"

namespace {

using game::GameState;
using game::PracticeChoice;
using game::TileData;
using playtest::FakeTrack;
using playtest::Group;
using playtest::PlayTest;

// At the fixture's 60 BPM a bar is 4 s: one tile a second gives four tiles a bar.
std::vector<game::NoteGroup> OneTileASecond(int seconds) {
  std::vector<game::NoteGroup> groups;
  for (int t = 0; t < seconds; ++t) groups.push_back(Group(static_cast<float>(t), 480));
  return groups;
}

class PracticeTest : public PlayTest {
 protected:
  void Practise(PracticeChoice choice, int seconds = 16) {
    session.data.practice = choice;
    ctrl->audioPlayer = &track;
    Load(OneTileASecond(seconds));
    ctrl->builder.isMidiSound = false;
    misses = game::GamePlayCtrl::OnGameMissTile.Subscribe([this] { ++missCount; });
    cameraBefore = CameraY();
    StartRun();
  }
  void TearDown() override {
    ctrl->audioPlayer = nullptr;
    PlayTest::TearDown();
  }
  float CameraY() const { return scene.camera->transform().position().y; }

  FakeTrack track;
  float cameraBefore = 0.0f;
  engine::Subscription misses;
  int missCount = 0;
};

TEST(SongBarsTest, BarsCountTheirTilesAndAnEmptyBarStartsWhereTheNextBarsTilesDo) {
  // 60 BPM: bars of 4 s. Tiles at 0, 1 (bar 1), none in bar 2, 9.5 (bar 3).
  const std::vector<game::NoteGroup> groups = {Group(0.0f, 480), Group(1.0f, 480), Group(9.5f, 480)};
  const game::SongBars bars(groups, 60, 4);
  EXPECT_FLOAT_EQ(bars.BarSeconds(), 4.0f);
  EXPECT_EQ(bars.TilesPerBar(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(bars.FirstGroupOf(0), 0);
  EXPECT_EQ(bars.FirstGroupOf(1), 2);
  EXPECT_EQ(bars.FirstGroupOf(2), 2);
  EXPECT_EQ(bars.FirstGroupOf(3), 3);
  EXPECT_EQ(game::SongBars({}, 0, 4).Count(), 1) << "no tiles and no tempo: one empty bar";
  // A waltz: bars of three beats, 3 s at 60 BPM; tile 9.5 s in is in bar 3 (9 s to 12 s).
  const game::SongBars waltz(groups, 60, 3);
  EXPECT_FLOAT_EQ(waltz.BarSeconds(), 3.0f);
  EXPECT_EQ(waltz.TilesPerBar(), (std::vector<int>{2, 0, 0, 1}));
}

TEST_F(PracticeTest, AtHalfSpeedTheCameraMovesAtHalfTheSongsSpeedAndTheTrackIsHalved) {
  PracticeChoice half;
  half.speedPercent = 50;
  Practise(half);
  EXPECT_EQ(track.calls.front(), "scale 0.5");
  ReleaseStartTile();
  const float from = CameraY();
  Step(60);
  EXPECT_NEAR(CameraY() - from, 4.8f * 0.5f, 0.05f) << "one tile height a second at full speed";
  EXPECT_FLOAT_EQ(ctrl->GetGameSpeed(), ctrl->cameraSpeed * 0.5f);
}

TEST_F(PracticeTest, ASectionStartsAtBarAWithTheSongsLeadInAndEndsAfterBarB) {
  PracticeChoice section;
  section.barA = 2;  // the third bar: tiles 8 to 11
  section.barB = 2;
  Practise(section);
  ctrl->isAutoMode = true;
  EXPECT_NEAR(CameraY() - cameraBefore, 4.8f * 8.0f, 1e-3f)
      << "where a run stands at the song's eighth second";
  ReleaseStartTile();
  ASSERT_FALSE(ctrl->tileActives.empty());
  EXPECT_EQ(ctrl->tileActives.front()->note_index, 8);
  ASSERT_TRUE(StepUntil([&] { return session.finished == 1; }, 60 * 20));
  EXPECT_EQ(ctrl->tileActives.size(), 0u);
  EXPECT_EQ(session.data.totalTile, 4) << "the bar's four tiles, nothing after it";
  EXPECT_EQ(ctrl->LapCount(), 1);
  const std::vector<std::string> started = {"scale 1", "seek 8", "play"};
  EXPECT_EQ(std::vector<std::string>(track.calls.begin(), track.calls.begin() + 3), started);
}

TEST_F(PracticeTest, ALoopLaysTheSectionAgainAboveAndTakesTheTrackBackFromBsEndToAsStart) {
  PracticeChoice loop;
  loop.barA = 1;  // tiles 4 to 7, note time 4 s to 8 s
  loop.barB = 1;
  loop.loop = true;
  Practise(loop);
  ctrl->isAutoMode = true;
  ReleaseStartTile();
  Step(2);  // a repetition is begun at most once a frame
  // The placed tiles run 4, 5, 6, 7, 4, 5, ... each repetition 4 s (19.2 units) higher.
  std::vector<int> indices;
  std::vector<float> heights;
  for (const TileData* tile : ctrl->tileActives) {
    indices.push_back(tile->note_index);
    heights.push_back(tile->transform().position().y);
  }
  ASSERT_GE(indices.size(), 9u);
  EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 9),
            (std::vector<int>{4, 5, 6, 7, 4, 5, 6, 7, 4}));
  EXPECT_NEAR(heights[4] - heights[0], 4.8f * 4.0f, 1e-3f);
  EXPECT_NEAR(heights[8] - heights[4], 4.8f * 4.0f, 1e-3f);
  EXPECT_TRUE(ctrl->CanHit(ctrl->tileActives[0]));
  EXPECT_FALSE(ctrl->CanHit(ctrl->tileActives[4])) << "the next repetition's copy of the same note";

  track.calls.clear();
  track.time = 7.9f;
  Step();
  EXPECT_TRUE(track.calls.empty()) << "before B's end the track plays on";
  track.time = 8.05f;  // B's end passed by 50 ms in this frame
  Step();
  EXPECT_EQ(track.calls, (std::vector<std::string>{"seek 4.05", "play"}));
  track.time = 4.05f;
  ASSERT_FALSE(StepUntil([&] { return session.finished > 0 || missCount > 0; }, 60 * 30));
  EXPECT_GE(session.data.totalTile, 20) << "the section kept coming round";
}

TEST_F(PracticeTest, WaitModeHoldsTheTileAtTheLineNeverMissesAndShowsTheLaneOfAWrongTap) {
  PracticeChoice wait;
  wait.wait = true;
  Practise(wait);
  ReleaseStartTile();
  TileData* first = ctrl->GetTileCurrentHit();
  ASSERT_NE(first, nullptr);
  Step(60 * 10);  // far longer than the tile needs to leave the screen
  EXPECT_EQ(missCount, 0);
  EXPECT_EQ(ctrl->gameState, GameState::Playing);
  EXPECT_TRUE(ctrl->practice->Holding());
  EXPECT_NEAR(first->transform().position().y, LineY() - game::PracticeRun::kHoldDepth * ctrl->tilePerPixel,
              1e-3f);

  // A wrong tap beside the held tile: no miss, no wrong tile, the right lane lit.
  const int wrongLane = (first->lane + 1) % 4;
  const float y = first->transform().position().y + 1.0f;
  engine::InputSystem::PointerDown(2, ScreenOfWorld(scene.alignCamera->lanes[wrongLane], y));
  engine::InputSystem::PointerUp(2, ScreenOfWorld(scene.alignCamera->lanes[wrongLane], y));
  Step();
  EXPECT_EQ(missCount, 0);
  EXPECT_FALSE(ctrl->tilePool->GetTileWrong()->gameObject()->activeInHierarchy());
  ASSERT_NE(ctrl->practice->Hint(), nullptr);
  EXPECT_EQ(ctrl->practice->Hint()->lane, first->lane);
  EXPECT_TRUE(ctrl->practice->Hint()->Visible());

  // The tap, however late, plays on from the tile's note.
  track.calls.clear();
  engine::InputSystem::PointerDown(3, Screen(first, 0.5f));
  Step();
  EXPECT_TRUE(first->isTapped);
  EXPECT_FALSE(ctrl->practice->Holding());
  EXPECT_EQ(track.calls, (std::vector<std::string>{"seek 0", "play"}));
  const float from = CameraY();
  Step(10);
  EXPECT_GT(CameraY(), from) << "the camera moves on to the next tile";
  ASSERT_TRUE(StepUntil([&] { return ctrl->practice->Holding(); }, 60 * 3));
  EXPECT_EQ(track.calls.back(), "pause");
  EXPECT_EQ(missCount, 0);
}

}  // namespace
