/*
 * Runs the play loop on small made-up songs and checks tile placement, speed, seeking, laps, hits,
 * misses and the song-start events. A test loads note groups, starts the run, and then either
 * places the tiles directly or releases the start tile, which moves the game from Init to Playing.
 * Stepping scrolls the camera past the tiles; a miss pauses the run, GameReady makes it Ready, and
 * tapping the missed tile resumes it. Values that the start of a run works out itself, such as the
 * camera speed, have to be overridden after it.
 */
#include <cmath>
#include <limits>
#include <utility>

#include "PlayFixture.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TileShort.h"
#include "platform/render/SpriteRenderer.h"
#include "session/ads/AnalyticHelper.h"

using namespace playtest;
using game::GameState;
using game::TileData;

namespace {

// Lanes 0 and 1 pair with 2 and 3, so 1 gives 3 and 3 gives 1. Worked out without GetDualTileLane,
// so the row check does not test the controller against itself.
int Mirror(int lane) {
  return lane < 2 ? lane + 2 : lane - 2;
}

TEST_F(PlayTest, TwoMainNotesFormARowOnlyWhenLessThanATenthOfAUnitApart) {
  struct Case {
    float secondTime;  // at camera speed 1, the tiles are this far apart minus 6
    bool row;
  };
  for (const Case c : {Case{6.09f, true}, Case{6.1f, false}, Case{6.5f, false}}) {
    // Each case gets its own scene, so the fixture is set up and torn down by hand here, on top of
    // the calls the test framework makes around the body.
    SetUp();
    Load({Group(6.0f, 480), Group(c.secondTime, 480)});
    ctrl->OnGamePlayStart();
    // Written after OnGamePlayStart, which works out the speed from the song and would replace it.
    // At speed 1 a second is one unit, so notes at 6.0 and 6.09 s land 0.09 apart and form a row.
    ctrl->cameraSpeed = 1.0f;
    ctrl->AddTileSyncMusic();
    ASSERT_EQ(ctrl->tileActives.size(), 2u);
    TileData* a = ctrl->tileActives[0];
    TileData* b = ctrl->tileActives[1];
    if (c.row) {
      EXPECT_EQ(a->tileDual, b) << c.secondTime;
      EXPECT_EQ(b->tileDual, a) << c.secondTime;
      EXPECT_EQ(b->lane, Mirror(a->lane)) << c.secondTime;
    } else {
      EXPECT_EQ(b->tileDual, nullptr) << c.secondTime;
      EXPECT_EQ((a->lane + b->lane) % 2, 1) << c.secondTime;
    }
    TearDown();
  }
}

TEST_F(PlayTest, TheMirrorLaneIsTheLaneOnTheOtherHalf) {
  for (auto [lane, mirror] : {std::pair{0, 2}, {1, 3}, {2, 0}, {3, 1}}) {
    int rewritten = lane;
    ctrl->GetDualTileLane(rewritten);
    EXPECT_EQ(rewritten, mirror) << "lane " << lane;
  }
}

TEST_F(PlayTest, ConsecutiveSingleTilesAlternateBetweenEvenAndOddLanes) {
  std::vector<game::NoteGroup> groups;
  for (int i = 0; i < 30; ++i) groups.push_back(Group(1.0f * static_cast<float>(i), 480));
  Load(groups);
  StartRun();
  const int startLane = ctrl->tilePool->GetTileStart()->lane;
  ctrl->AddTileSyncMusic();
  ASSERT_EQ(ctrl->tileActives.size(), 15u);  // never more than 15 on the playfield
  // The start tile's lane begins the chain, so even the first song tile must differ from it in
  // parity.
  int previous = startLane;
  for (TileData* tile : ctrl->tileActives) {
    EXPECT_EQ((previous + tile->lane) % 2, 1);
    previous = tile->lane;
  }
}

TEST_F(PlayTest, MainNoteTicksChooseTheTileKindAndHeight) {
  struct Case {
    int ticks;
    bool isLong;
    float height;
  };
  // With 48 given to Load, the height is a tenth of the ticks but at least 4.8: 30 ticks would be
  // 3.0 and become 4.8. The kind changes between 54 and 55 ticks, so a short tile can be as tall
  // as 5.4.
  for (const Case c : {Case{30, false, 4.8f}, Case{48, false, 4.8f}, Case{54, false, 5.4f},
                       Case{55, true, 5.5f}, Case{96, true, 9.6f}}) {
    SetUp();
    Load({Group(1.0f, c.ticks)}, 48);
    ctrl->OnGamePlayStart();
    ctrl->AddTileSyncMusic();
    ASSERT_EQ(ctrl->tileActives.size(), 1u);
    TileData* tile = ctrl->tileActives[0];
    EXPECT_EQ(dynamic_cast<game::TileLong*>(tile) != nullptr, c.isLong) << c.ticks;
    EXPECT_EQ(dynamic_cast<game::TileShort*>(tile) != nullptr, !c.isLong) << c.ticks;
    EXPECT_NEAR(tile->sprite->size.y, c.height, 1e-5f) << c.ticks;
    TearDown();
  }
}

TEST_F(PlayTest, CameraSpeedFollowsTheSongAndThePartOfTheBackingTrack) {
  Load({Group(1.0f, 48)}, 48);
  ctrl->builder.bpm = 120;
  ctrl->OnGamePlayStart();
  EXPECT_FLOAT_EQ(ctrl->cameraSpeed, 96.0f);  // 4.8 x (480 / 48) x (120 / 60)
  FakeTrack track;
  ctrl->audioPlayer = &track;
  struct Case {
    std::vector<float> speeds;
    bool clip;
    float time;
    float factor;
  };
  const std::vector<float> rising{1.0f, 1.2f, 1.5f};
  // The last part whose start has been reached gives the factor, so 59.9 s is still 1.2 and 60 s
  // is 1.5, which then holds to the end. The first part plays at factor 1 even when its entry is
  // 2.0, and without a clip no part applies.
  for (const Case& c :
       {Case{rising, true, 10.0f, 1.0f}, Case{rising, true, 30.0f, 1.2f}, Case{rising, true, 59.9f, 1.2f},
        Case{rising, true, 60.0f, 1.5f}, Case{rising, true, 500.0f, 1.5f},
        Case{{2.0f, 1.2f, 1.5f}, true, 10.0f, 1.0f}, Case{rising, false, 45.0f, 1.0f}}) {
    ctrl->durationOnPart = std::vector<float>{0.0f, 30.0f, 60.0f};
    ctrl->speedOnPart = c.speeds;
    track.clip = c.clip;
    track.time = c.time;
    EXPECT_FLOAT_EQ(ctrl->GetGameSpeed(), 96.0f * c.factor) << c.time;
  }
  ctrl->audioPlayer = nullptr;  // a song without a backing track ignores the parts
  EXPECT_FLOAT_EQ(ctrl->GetGameSpeed(), 96.0f);
}

TEST_F(PlayTest, ASeekFindsTheNoteInATrackRecordedFasterFromEachPartOn) {
  // Parts start at 0, 10 and 20 s of track at 1, 1.25 and 2 times the note file's speed: the
  // note file's 10 s reach the track's 10 s, its 22.5 s the track's 20 s.
  FakeTrack track;
  ctrl->audioPlayer = &track;
  Load({Group(5.0f, 480), Group(10.0f, 480), Group(17.5f, 480), Group(22.5f, 480), Group(32.5f, 480)});
  ctrl->builder.isMidiSound = false;
  StartRun();
  ctrl->durationOnPart = std::vector<float>{0.0f, 10.0f, 20.0f};
  ctrl->speedOnPart = std::vector<float>{1.0f, 1.25f, 2.0f};
  ctrl->AddTileSyncMusic();
  ASSERT_EQ(ctrl->tileActives.size(), 5u);
  for (TileData* tile : ctrl->tileActives) ctrl->SeekMusicToTileAndPlay(tile);
  // Worked from the start of each part: 17.5 s is 7.5 s into the second, so 10 + 7.5 / 1.25 = 16,
  // and 32.5 s is 10 s into the third, so 20 + 10 / 2 = 25.
  const std::vector<std::string> seeks{"seek 5", "seek 10", "seek 16", "seek 20", "seek 25"};
  // One call is recorded before the first seek and each seek is followed by another, so the seeks
  // stand at 1, 3, 5, 7 and 9.
  for (std::size_t i = 0; i < seeks.size(); ++i) EXPECT_EQ(track.calls.at(1 + 2 * i), seeks[i]);
  ctrl->speedOnPart.reset();  // without speeds the track keeps the note file's clock
  ctrl->SeekMusicToTileAndPlay(ctrl->tileActives.back());
  EXPECT_EQ(track.calls[track.calls.size() - 2], "seek 32.5");
  // The track is a local that dies before the fixture is torn down, so the controller must drop
  // its pointer first.
  ctrl->audioPlayer = nullptr;
}

TEST_F(PlayTest, EachLapIsFasterUpToThreeTimesTheSpeed) {
  Load({Group(0.0f, 480), Group(0.5f, 480), Group(1.0f, 480)});
  ctrl->isAutoMode = true;
  StartRun();
  ReleaseStartTile();
  std::vector<float> factors;
  // Laps count from 1, so this waits for laps 2 to 13 and notes 12 factors. Lap n runs at 1 + 0.2
  // x (n - 1), which reaches 3.0 at lap 11 and stays there.
  while (ctrl->LapCount() < 13) {
    const int lap = ctrl->LapCount();
    ASSERT_TRUE(StepUntil([&] { return ctrl->LapCount() > lap; }));
    factors.push_back(ctrl->speedAddToLoop);
  }
  const std::vector<float> expected{1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.0f, 3.0f};
  ASSERT_EQ(factors.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(factors[i], expected[i], 1e-5f) << i;
  EXPECT_EQ(session.finished, 0);
}

TEST_F(PlayTest, TheFirstEverGameEndsOneSecondAfterItsLastTileInsteadOfASecondLap) {
  session.firstTime = true;
  Load({Group(0.0f, 480), Group(0.5f, 480)});
  ctrl->isAutoMode = true;
  StartRun();
  ReleaseStartTile();
  // Both notes have been placed and nothing is left on the playfield, so the one-second wait is
  // under way. The checks after 55 and 65 steps bracket its end.
  ASSERT_TRUE(StepUntil([&] { return ctrl->tileActives.empty() && ctrl->currentNoteData == 2; }));
  Step(55);
  EXPECT_EQ(session.finished, 0);
  Step(10);
  EXPECT_EQ(session.finished, 1);
  EXPECT_EQ(ctrl->LapCount(), 1);
  EXPECT_FLOAT_EQ(ctrl->speedAddToLoop, 1.0f);
}

TEST_F(PlayTest, OnlyTheCurrentTileAndItsRowPartnerCanBeHit) {
  Load({Group(1.0f, 480), Group(1.0f, 480), Group(2.0f, 480), Group(3.0f, 480)});
  StartRun();
  ctrl->AddTileSyncMusic();
  TileData* first = ctrl->tileActives[0];
  TileData* partner = ctrl->tileActives[1];
  TileData* later = ctrl->tileActives[2];
  EXPECT_FALSE(ctrl->CanHit(first));  // Init: nothing but the start tile
  ReleaseStartTile();
  EXPECT_EQ(ctrl->gameState, GameState::Playing);
  EXPECT_TRUE(ctrl->CanHit(first));
  EXPECT_TRUE(ctrl->CanHit(partner));
  EXPECT_FALSE(ctrl->CanHit(later));
  partner->OnTileTap({});  // a row is tapped in either order
  EXPECT_TRUE(ctrl->CanHit(first));
  EXPECT_FALSE(ctrl->CanHit(later));
  first->OnTileTap({});
  EXPECT_TRUE(ctrl->CanHit(later));
  ctrl->Pause();
  EXPECT_FALSE(ctrl->CanHit(later));
  ctrl->GameReady();
  EXPECT_TRUE(ctrl->CanHit(later));
}

class TouchTest : public PlayTest {
 protected:
  // Three single tiles 1 s apart; plays until the first is well on screen.
  void PlayUntilFirstTileIsOnScreen() {
    Load({Group(1.0f, 480), Group(2.0f, 480), Group(3.0f, 480)});
    StartRun();
    ReleaseStartTile();
    misses = game::GamePlayCtrl::OnGameMissTile.Subscribe([this] { ++missCount; });
    first = ctrl->tileActives.at(0);
    // The tile stays put while the camera climbs, so it is well in view once its position falls
    // below the camera's.
    ASSERT_TRUE(
        StepUntil([&] { return first->transform().position().y < scene.camera->transform().position().y; }));
  }
  // The next lane over, with lane 3 wrapping to 0; it is empty in this row because the helper
  // loads only single tiles.
  int EmptyLane() const { return (first->lane + 1) % 4; }
  float LaneX(int lane) const { return scene.alignCamera->lanes[lane]; }

  TileData* first = nullptr;
  engine::Subscription misses;
  int missCount = 0;
};

TEST_F(TouchTest, AFingerInAnEmptyLaneAtTheCurrentTileIsAMissShowingTheWrongTile) {
  PlayUntilFirstTileIsOnScreen();
  const float y = first->transform().position().y;
  engine::InputSystem::PointerDown(2, ScreenOfWorld(LaneX(EmptyLane()), y - 1.0f));  // below it: nothing
  engine::InputSystem::PointerUp(2, ScreenOfWorld(LaneX(EmptyLane()), y - 1.0f));
  Step();
  EXPECT_EQ(missCount, 0);
  EXPECT_EQ(ctrl->gameState, GameState::Playing);
  const float nowY = first->transform().position().y;
  // The same lane, now one unit above the tile's position and so level with the tile: this is a
  // miss, which pauses the run and shows the wrong tile in that lane at the tile's own height.
  engine::InputSystem::PointerDown(2, ScreenOfWorld(LaneX(EmptyLane()), nowY + 1.0f));
  Step();
  EXPECT_EQ(missCount, 1);
  EXPECT_EQ(ctrl->gameState, GameState::Pause);
  TileData* wrong = ctrl->tilePool->GetTileWrong();
  EXPECT_TRUE(wrong->gameObject()->activeInHierarchy());
  EXPECT_EQ(wrong->lane, EmptyLane());
  EXPECT_FLOAT_EQ(wrong->transform().position().y, nowY);
  EXPECT_FALSE(first->isTapped);
}

TEST_F(TouchTest, LaneKeysTapTheCurrentTileOrMissInAnEmptyLane) {
  PlayUntilFirstTileIsOnScreen();
  const char* keys[] = {"d", "f", "j", "k"};
  engine::InputSystem::Key(keys[first->lane], true);
  Step();
  EXPECT_TRUE(first->isTapped);
  engine::InputSystem::Key(keys[first->lane], false);
  TileData* second = ctrl->tileActives.at(1);
  ASSERT_TRUE(StepUntil(
      [&] { return second->transform().position().y < scene.camera->transform().position().y + 4.0f; }));
  engine::InputSystem::Key(keys[(second->lane + 1) % 4], true);
  Step();
  EXPECT_EQ(missCount, 1);
  EXPECT_FALSE(second->isTapped);
  EXPECT_EQ(ctrl->tilePool->GetTileWrong()->lane, (second->lane + 1) % 4);
}

TEST_F(PlayTest, AHeldLaneKeyHoldsALongTileToItsEnd) {
  Load({Group(1.0f, 1440), Group(4.0f, 480)});  // three tile heights, then one more tile
  StartRun();
  ReleaseStartTile();
  auto* tall = dynamic_cast<game::TileLong*>(ctrl->tileActives.at(0));
  ASSERT_NE(tall, nullptr);
  ASSERT_TRUE(StepUntil([&] { return tall->transform().position().y < LineY() + 1.0f; }));
  const char* keys[] = {"d", "f", "j", "k"};
  engine::InputSystem::Key(keys[tall->lane], true);
  // The key stays down until the tile finishes, within 300 steps. Only then is it released, and
  // that release must not be taken for letting go early.
  ASSERT_TRUE(StepUntil([&] { return tall->isFinish; }, 60 * 5));
  engine::InputSystem::Key(keys[tall->lane], false);
  Step();
  EXPECT_FALSE(tall->isTileUpped);
  EXPECT_EQ(session.data.score, 1 + 2);  // the tap and the hold bonus of a 14.4-unit tile
}

TEST_F(TouchTest, TheBackingTrackStartsAtTheFirstTappedNote_PausesOnAMiss_AndAContinueWaitsForItsClip) {
  FakeTrack track;
  ctrl->audioPlayer = &track;
  Load({Group(1.5f, 480), Group(2.5f, 480), Group(3.5f, 480)});
  ctrl->builder.isMidiSound = false;  // a song with a backing track
  StartRun();
  ReleaseStartTile();
  first = ctrl->tileActives.at(0);
  ASSERT_TRUE(StepUntil([&] { return first->transform().position().y < LineY() + 1.0f; }));
  engine::InputSystem::PointerDown(2, Screen(first, 0.5f));
  Step();
  EXPECT_EQ(track.calls, (std::vector<std::string>{"scale 1", "seek 1.5", "play"}));
  ASSERT_TRUE(StepUntil([&] { return ctrl->gameState == GameState::Pause; }));  // the second tile is missed
  EXPECT_EQ(track.calls.back(), "pause");
  track.clip = false;  // the audio session was reset: the clip is reloading
  // Called once, while no clip is loaded, so the run stays in Pause. The request is kept: when the
  // clip is back, two steps are enough to reach Ready without a second call.
  ctrl->GameReady();
  Step(3);
  EXPECT_EQ(ctrl->gameState, GameState::Pause);
  track.clip = true;
  Step(2);
  EXPECT_EQ(ctrl->gameState, GameState::Ready);
  // The tile to hit is the one that was missed, at 2.5 s, so the track seeks there before it plays
  // again.
  engine::InputSystem::PointerDown(3, Screen(ctrl->GetTileCurrentHit(), 0.5f));
  Step();
  EXPECT_EQ(ctrl->gameState, GameState::Playing);
  EXPECT_EQ(track.calls.back(), "play");
  EXPECT_EQ(track.calls[track.calls.size() - 2], "seek 2.5");
  ctrl->audioPlayer = nullptr;
}

TEST_F(TouchTest, APressOnALaterTileIsIgnored) {
  PlayUntilFirstTileIsOnScreen();
  TileData* second = ctrl->tileActives.at(1);
  // The press lands on a tile that is not due yet, not in an empty lane, so it is neither a tap
  // nor a miss.
  engine::InputSystem::PointerDown(3, Screen(second, 0.5f));
  Step();
  EXPECT_FALSE(second->isTapped);
  EXPECT_EQ(missCount, 0);
  EXPECT_EQ(ctrl->gameState, GameState::Playing);
}

TEST_F(TouchTest, AMissedTileIsBroughtBackToTheMusicLineAndResumesTheRunWhenTapped) {
  PlayUntilFirstTileIsOnScreen();
  ASSERT_TRUE(StepUntil([&] { return missCount > 0; }));
  EXPECT_EQ(ctrl->gameState, GameState::Pause);
  Step(40);  // the 0.5 s camera move
  // A single tile is 4.8 high, so adding 2.4 checks that its middle rests on the music line.
  EXPECT_NEAR(first->transform().position().y + 2.4f, LineY(), 1e-3f);
  ctrl->GameReady();
  EXPECT_EQ(ctrl->gameState, GameState::Ready);
  engine::InputSystem::PointerDown(3, Screen(ctrl->tileActives.at(1), 0.5f));  // a later tile: nothing
  Step();
  EXPECT_EQ(ctrl->gameState, GameState::Ready);
  // A new finger id, since finger 3 is still down.
  engine::InputSystem::PointerDown(4, Screen(first, 0.5f));
  Step();
  EXPECT_TRUE(first->isTapped);
  EXPECT_EQ(ctrl->gameState, GameState::Playing);
  EXPECT_EQ(missCount, 1);
}

TEST_F(PlayTest, ARowLeftUntappedIsOneMiss) {
  Load({Group(1.0f, 480), Group(1.0f, 480), Group(2.0f, 480)});
  StartRun();
  ReleaseStartTile();
  int missCount = 0;
  auto misses = game::GamePlayCtrl::OnGameMissTile.Subscribe([&] { ++missCount; });
  ASSERT_TRUE(StepUntil([&] { return missCount > 0; }));
  // Further steps give the row partner time to report a miss of its own, which would raise the
  // count to 2.
  Step(60);
  EXPECT_EQ(missCount, 1);
}

TEST_F(PlayTest, AutoModeNeverMissesAndHoldsLongTilesToTheEnd) {
  std::vector<game::NoteGroup> groups;
  for (int i = 0; i < 40; ++i) {
    const float t = 0.6f * static_cast<float>(i);
    groups.push_back(Group(t, i % 5 == 0 ? 1200 : 480));  // every fifth a long tile of 2.5 tiles
    if (i % 7 == 3) groups.push_back(Group(t, 480));      // and now and then a row
  }
  // 40 notes plus 6 row partners, at i = 3, 10, 17, 24, 31 and 38, make 46 tiles, so two laps and
  // the start tile are 93 taps. Note 10 is both cases at once, a long tile beside a short one.
  // Long tiles come at every fifth i from 0 to 35, which is 8 a lap.
  const int count = static_cast<int>(groups.size());
  Load(groups);
  ctrl->isAutoMode = true;
  int missCount = 0, taps = 0, finishedLong = 0;
  auto misses = game::GamePlayCtrl::OnGameMissTile.Subscribe([&] { ++missCount; });
  auto tapped = TileData::OnTileTapped.Subscribe([&](TileData*) { ++taps; });
  auto finished = TileData::OnTileFinished.Subscribe(
      [&](TileData* t) { finishedLong += dynamic_cast<game::TileLong*>(t) != nullptr; });
  StartRun();
  ReleaseStartTile();
  ASSERT_TRUE(StepUntil([&] { return ctrl->LapCount() == 3; }));
  EXPECT_EQ(missCount, 0);
  EXPECT_EQ(taps, 1 + 2 * count);  // the start tile and two laps
  EXPECT_EQ(finishedLong, 2 * 8);
}

}  // namespace

namespace {

// Records analytics calls in order. The two lists grow together, so parameters[i] belongs to
// names[i].
struct EventLog : game::AnalyticBase {
  std::vector<std::string> names;
  std::vector<std::vector<game::AnalyticParam>> parameters;
  std::string id() const override { return "test"; }
  void LogEvent(const std::string& name, const std::vector<game::AnalyticParam>& p) override {
    names.push_back(name);
    parameters.push_back(p);
  }
};

TEST_F(PlayTest, SongStartCountAtItsLargestStaysThere) {
  // One more start would overflow an int, which is undefined behaviour, so the count has to stop
  // at its limit.
  engine::Settings::SetInt("song_start_count", std::numeric_limits<int>::max());
  Load({Group(1.0f, 480)});
  StartRun();
  const engine::Vector2 p = Screen(ctrl->tilePool->GetTileStart(), 0.5f);
  engine::InputSystem::PointerDown(1, p);
  Step();
  engine::InputSystem::PointerUp(1, p);
  Step();
  ASSERT_EQ(ctrl->gameState, GameState::Playing);
  EXPECT_EQ(engine::Settings::GetInt("song_start_count"), std::numeric_limits<int>::max());
}

TEST_F(PlayTest, ReleasingTheStartTileStartsTheRunAndCountsTheSongStart) {
  EventLog events;
  game::AnalyticHelper::analytics = {&events};
  session.data.song->id = 42;
  session.data.placement = "file";
  // A leftover time that the start of the run must clear; the check below leaves room for time
  // played since.
  session.data.playTime = 9.0f;
  Load({Group(1.0f, 480)});
  StartRun();
  const engine::Vector2 p = Screen(ctrl->tilePool->GetTileStart(), 0.5f);
  engine::InputSystem::PointerDown(1, p);
  Step();
  EXPECT_EQ(ctrl->gameState, GameState::Init);  // pressed, not yet released
  engine::InputSystem::PointerUp(1, p);
  Step();
  EXPECT_EQ(ctrl->gameState, GameState::Playing);
  EXPECT_LT(session.data.playTime, 0.1f);
  // A count of 1 needs the counter to begin unset, so nothing may carry over from the test above,
  // which stores the largest int.
  EXPECT_EQ(engine::Settings::GetInt("song_start_count"), 1);
  ASSERT_EQ(events.names, (std::vector<std::string>{"song_start", "fn_songstart_1"}));
  EXPECT_EQ(std::get<int>(events.parameters[0][1]), 42);
  EXPECT_EQ(std::get<std::string>(events.parameters[0][9]), "file");
  // The analytics list outlives this test but points to its local log, so it is emptied before the
  // log goes away.
  game::AnalyticHelper::analytics.clear();
}

}  // namespace
