/*
 * Checks how taps become score, perfect streaks and stars, and what the song panel shows of the
 * song and its best. The ScoreTest cases put a placed tile at a chosen height from the music line
 * and call its tap handler directly, so neither timing nor pointer input plays a part. Score,
 * streak and tile counts are read from the session's data, which the score display has to match.
 * Star progress is counted apart from the score, so the star tests can tap the start tile, which
 * scores nothing.
 */
#include <vector>

#include "PlayFixture.h"
#include "gameplay/bonus/TileBonus.h"
#include "gameplay/score/GUIScore.h"
#include "gameplay/score/GUISong.h"
#include "gameplay/score/GUIStartInGame.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TileShort.h"
#include "gameplay/tiles/TileStart.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"

using namespace playtest;
using game::TileData;

namespace {

TEST(PerfectTest, ATapIsPerfectWhileTheTilesFirstMiddleIsWithinHalfATileOfTheLine) {
  struct Case {
    float bottomAboveLine;  // y - L
    bool perfect;
  };
  // With a tile height of 4.8, the middle of the first one lies 2.4 above the bottom and may be at
  // most about 2.4 from the line, so the bottom must be between 4.8 below and the line itself. At
  // -4.7 the middle is 2.3 below, which is perfect; at 0.1 it is 2.5 above, which is not.
  for (const Case c :
       {Case{-1.0f, true}, Case{4.8f, false}, Case{-4.7f, true}, Case{0.1f, false}, Case{-4.9f, false}})
    EXPECT_EQ(game::GUIScore::IsPerfect(10.0f + c.bottomAboveLine, 10.0f), c.perfect) << c.bottomAboveLine;
}

class ScoreTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Load({Group(1.0f, 480), Group(2.0f, 1440)});
    StartRun();
    ctrl->AddTileSyncMusic();
    score = scene.score;
  }
  // Taps the tile with its bottom that far from the music line.
  void TapAt(TileData* tile, float bottomAboveLine) {
    // Clears the mark of the last tap, so that one tile can serve for a whole streak.
    tile->isTapped = false;
    tile->transform().SetPosition({tile->transform().position().x, LineY() + bottomAboveLine, 0.0f});
    tile->OnTileTap({});
  }
  game::GUIScore* score = nullptr;
};

TEST_F(ScoreTest, PerfectStreaksEarnTheBonusOfTheHighestThresholdReached) {
  // The two lists pair by index. A tap earns 1, and the highest threshold reached adds its score:
  // 1 + 2 = 3 from streak 10, 1 + 5 = 6 from streak 30, not 1 + 2 + 5. The first entry adds
  // nothing on top, as streak 1 earns 1.
  score->listCombo = {0, 10, 30};
  score->listScore = {1, 2, 5};
  TileData* tile = ctrl->tileActives[0];
  std::vector<int> earned;
  for (int i = 0; i < 31; ++i) {
    const int before = session.data.score;
    TapAt(tile, -1.0f);
    earned.push_back(session.data.score - before);
  }
  EXPECT_EQ(earned[0], 1);   // streak 1
  EXPECT_EQ(earned[8], 1);   // streak 9
  EXPECT_EQ(earned[9], 3);   // streak 10
  EXPECT_EQ(earned[28], 3);  // streak 29
  EXPECT_EQ(earned[29], 6);  // streak 30
  TapAt(tile, 4.8f);         // not perfect: the streak starts again
  EXPECT_EQ(session.data.perfectStreak, 0);
  TapAt(tile, -1.0f);
  EXPECT_EQ(session.data.perfectStreak, 1);
  game::GamePlayCtrl::OnGameMissTile.Invoke();
  EXPECT_EQ(session.data.perfectStreak, 0);
  // 31 taps in the loop and two after it; the miss adds none.
  EXPECT_EQ(session.data.totalTile, 33);
  EXPECT_EQ(score->scoreTM->text(), std::to_string(session.data.score));
}

TEST_F(ScoreTest, WithoutARemoteConfigurationEveryTapEarnsOne_AndAHeldLongTileItsHoldBonus) {
  TapAt(ctrl->tileActives[0], -1.0f);
  EXPECT_EQ(session.data.score, 1);
  auto* tall = dynamic_cast<game::TileLong*>(ctrl->tileActives[1]);
  ASSERT_NE(tall, nullptr);  // 1440 ticks: three tiles, 14.4 units
  TapAt(tall, -1.0f);
  tall->OnTileFinish();
  // One for each tap, and 2 for holding a tile three heights tall.
  EXPECT_EQ(session.data.score, 1 + 1 + 2);
}

TEST_F(ScoreTest, TheStartTileAndBonusTilesScoreNothingButCountForStars) {
  const int starTaps = scene.stars->currentTileTapped;
  ctrl->tilePool->GetTileStart()->OnTileTap({});
  game::TileData* bonus = ctrl->tilePool->GetTileBonus();
  bonus->OnTileTap({});
  EXPECT_EQ(session.data.score, 0);
  EXPECT_EQ(session.data.totalTile, 0);
  EXPECT_EQ(session.data.diamondCollected, 1);
  EXPECT_EQ(scene.stars->currentTileTapped, starTaps + 2);
}

TEST_F(PlayTest, StarLevelsComeAtAThirdTwoThirdsAndAllOfTheFirstLapThenCrownsAtOneAndAHalfTwoAndThreeLaps) {
  struct Case {
    int groups;
    std::vector<int> levelTaps;
  };
  // Thresholds are cut down to whole taps: for 10 groups a third is 3.33, so the first star comes
  // at tap 3, and two thirds, 6.67, gives 6.
  for (const Case& c : {Case{10, {3, 6, 10, 15, 20, 30}}, Case{90, {30, 60, 90, 135, 180, 270}}}) {
    // Each case needs a fresh scene, since taps and stars add up over a run. The framework also
    // calls SetUp before and TearDown after the whole test, so both must stand being run twice in
    // a row.
    SetUp();
    game::GUIStartInGame* stars = scene.stars;
    stars->NoteParsed(std::vector<game::NoteGroup>(static_cast<std::size_t>(c.groups)));
    std::vector<int> levels;
    auto changes = game::GUIStartInGame::OnStarChange.Subscribe(
        [&](int) { levels.push_back(stars->currentTileTapped); });
    game::TileData* tile = ctrl->tilePool->GetTileStart();
    // Four laps of taps go past the last level at three laps, which shows that no seventh follows.
    for (int i = 0; i < 4 * c.groups; ++i) tile->OnTileTap({});
    EXPECT_EQ(levels, c.levelTaps) << c.groups;
    EXPECT_EQ(session.data.star, 6);
    EXPECT_FLOAT_EQ(stars->percent, 1.0f);  // full after the sixth level
    TearDown();
  }
}

TEST_F(PlayTest, TheStarBarFillsASixthPerLevelEvenly) {
  game::GUIStartInGame* stars = scene.stars;
  stars->NoteParsed(std::vector<game::NoteGroup>(9));  // levels at 3, 6, 9, 13, 18, 27 taps
  game::TileData* tile = ctrl->tilePool->GetTileStart();
  for (int i = 0; i < 6; ++i) tile->OnTileTap({});
  // The bar goes by levels, not by taps: 6 of the 27 taps would be 0.22, but two of six levels
  // give 0.33.
  EXPECT_NEAR(stars->percent, 2.0f / 6.0f, 1e-5f);
  EXPECT_EQ(stars->currentStar, 2);
}

}  // namespace

namespace {

TEST_F(PlayTest, TheSongPanelNamesTheSongAndTheBestAndGoesWhenTheRunStarts) {
  game::GUISong* panel = engine::GameObject::Find("Canvas/SongPanel")->GetComponent<game::GUISong>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->songNameUI->text(), "SONG: Test");
  EXPECT_EQ(panel->highScoreUI->text(), "BEST: 0");  // no player record
  auto* player = engine::GameObject::Create("Player")->AddComponent<game::UserDataHelper>();
  player->user_data = game::UserDataModel::Create();
  player->user_data->song_data.push_back(game::UserDataSong{42, 321, 2, 90, 0});
  // Must equal the id in the player's record above, or the panel would not find the best of 321.
  session.data.song->id = 42;
  // The record was added after the panel first appeared; switching it off and on makes it read the
  // best again.
  panel->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(true);
  EXPECT_EQ(panel->highScoreUI->text(), "BEST: 321");
  Load({Group(1.0f, 480)});
  StartRun();
  ReleaseStartTile();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
