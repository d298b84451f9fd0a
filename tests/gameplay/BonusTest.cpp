/*
 * Checks when a diamond tile appears beside the falling tiles, where it sits, and what a tap or
 * neglect does to it. Most of the tests place a short song, then set the counter by hand and offer
 * tiles straight to the bonus controller; with the chance at 0 or 1, no offer depends on luck.
 * Offering by hand needs tiles on the playfield first, because the first active tile is the one
 * offered.
 */
#include <vector>

#include "PlayFixture.h"
#include "data/config/RemoteConfig.h"
#include "gameplay/bonus/BonusController.h"
#include "gameplay/bonus/TileBonus.h"
#include "platform/ui/Text.h"

using namespace playtest;
using game::TileData;

namespace {

class BonusTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    bonus = scene.bonusController;
  }
  // Songs of single tiles 1 s apart, played to placement (no taps).
  void Place(int count, float percent) {
    std::vector<game::NoteGroup> groups;
    for (int i = 0; i < count; ++i) groups.push_back(Group(static_cast<float>(i), 480));
    Load(groups);
    StartRun();
    // Set after StartRun, which takes the chance from the configuration and would overwrite an
    // earlier value.
    bonus->percent = percent;
  }
  // Offers `count` tiles like the placement does; returns the offers that showed a bonus tile.
  std::vector<int> Offer(int count) {
    std::vector<int> shown;
    TileData* tile = ctrl->tileActives.empty() ? nullptr : ctrl->tileActives[0];
    for (int i = 1; i <= count; ++i) {
      const bool before = bonus->IsActiveTileBonus();
      // The index starts at 11, past the opening tiles of a lap that get no bonus, so only the
      // counter and the chance decide.
      bonus->CheckBonusTile(tile, 10 + i, 0);
      if (!before && bonus->IsActiveTileBonus()) {
        shown.push_back(i);
        // Taken away at once, or the next bonus would not show as a change from inactive to
        // active.
        bonus->RemoveBonusTile();
      }
    }
    return shown;
  }
  game::BonusController* bonus = nullptr;
};

TEST_F(BonusTest, TheChanceComesFromTheConfigurationWhenTheRunStarts) {
  Load({Group(1.0f, 480)});
  StartRun();
  EXPECT_FLOAT_EQ(bonus->percent, game::CurrentRemoteConfig()->bonusDiamondPercent);
  EXPECT_FLOAT_EQ(bonus->percent, 0.05f);
}

TEST_F(BonusTest, AtPercentZeroThereIsNeverABonusTile_AtOneEveryFiftiethOffer) {
  Place(1, 0.0f);
  ctrl->AddTileSyncMusic();
  EXPECT_TRUE(Offer(200).empty());
  bonus->bonusCount = 0;
  bonus->percent = 1.0f;
  EXPECT_EQ(Offer(160), (std::vector<int>{50, 100, 150}));
}

TEST_F(BonusTest, NoBonusAmongTheFirstNineTilesOfALap_AndItSitsInTheMirrorLane) {
  Place(1, 1.0f);
  ctrl->AddTileSyncMusic();
  TileData* tile = ctrl->tileActives[0];
  // Far above the 50 offers needed, so tile index 9 alone explains the refusal. Index 10 then
  // succeeds, lane 1 puts the bonus in lane 3, and the counter returns to 0.
  bonus->bonusCount = 100;
  bonus->CheckBonusTile(tile, 9, 1);
  EXPECT_FALSE(bonus->IsActiveTileBonus());
  bonus->CheckBonusTile(tile, 10, 1);
  ASSERT_TRUE(bonus->IsActiveTileBonus());
  EXPECT_EQ(bonus->tileBonus->lane, 3);
  EXPECT_FLOAT_EQ(bonus->tileBonus->transform().position().y, tile->transform().position().y);
  EXPECT_EQ(bonus->bonusCount, 0);
}

TEST_F(BonusTest, ABonusBesideATileIsRemovedWhenTheNextTileLandsInItsRow) {
  Load({Group(1.0f, 480), Group(1.0f, 480)});
  StartRun();
  bonus->percent = 1.0f;
  bonus->startBonusIndex = 0;
  // The next offer is the fiftieth. Showing the bonus puts the counter back to 0, and a second
  // offer would have made it 1.
  bonus->bonusCount = 49;
  int offered = 0;
  ctrl->AddTileSyncMusic();  // the first tile is offered and gets the bonus; the second makes a row
  offered = bonus->bonusCount;
  EXPECT_FALSE(bonus->IsActiveTileBonus());
  EXPECT_EQ(offered, 0);  // the second tile of the row was not offered
}

TEST_F(BonusTest, ATappedDiamondCountsForTheSessionAndShowsTheTotal_ANeglectedOneGoesAway) {
  Place(1, 1.0f);
  ctrl->AddTileSyncMusic();
  bonus->bonusCount = 49;
  bonus->CheckBonusTile(ctrl->tileActives[0], 12, 0);
  ASSERT_TRUE(bonus->IsActiveTileBonus());
  engine::InputSystem::PointerDown(5, Screen(bonus->tileBonus, 0.1f));
  Step();
  EXPECT_EQ(session.data.diamondCollected, 1);
  EXPECT_EQ(session.data.score, 0);
  EXPECT_EQ(bonus->tileBonus->transform().parent(), bonus->camParent);
  Step(30);  // the collection plays, then hides the tile
  EXPECT_FALSE(bonus->IsActiveTileBonus());
  EXPECT_TRUE(bonus->collectDiamondGroup->activeSelf());
  EXPECT_EQ(bonus->collectDiamondText->text(), "1");

  bonus->bonusCount = 49;
  bonus->CheckBonusTile(ctrl->tileActives[0], 12, 0);
  ASSERT_TRUE(bonus->IsActiveTileBonus());
  scene.camera->transform().localPosition.y += 100.0f;  // scrolled far past it
  Step();
  EXPECT_FALSE(bonus->IsActiveTileBonus());
}

}  // namespace
