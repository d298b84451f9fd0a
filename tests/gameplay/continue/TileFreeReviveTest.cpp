/*
 * Checks the free revive ring that appears on a missed tile: where it sits, how its five seconds
 * run down, and what ends it. UpdateTile shows the ring on a tile; after that either time runs out
 * and OnCancelRevive is raised, or a tap on the tile spends a revive from the user record. The
 * fixture counts the cancel events, so a case can tell the two endings apart.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/continue/ContinueLayout.h"
#include "gameplay/continue/TileFreeRevive.h"
#include "gameplay/tiles/TilePrefabs.h"
#include "gameplay/tiles/TileShort.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/EventSystem.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Settings.h"
#include "player/UserDataHelper.h"
#include "session/services/GameServices.h"
#include "session/services/PlaySessionServices.h"
#include "tests/support/FakePlaySession.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class TileFreeReviveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<GameServices>();
    services->AddComponent<UserDataHelper>()->user_data = std::make_shared<UserDataModel>();
    auto* ctrl = engine::GameObject::Create("GamePlay")->AddComponent<GamePlayCtrl>();
    ContinueLayout::Build(ctrl);
    // The controller's field is cast to the concrete type; the result is null if it holds
    // something else, which the first case asserts against.
    ring = dynamic_cast<TileFreeRevive*>(ctrl->tileFreeRevive.Get());
    tile = TilePrefabs::Short(&engine::GameObject::Create("Tiles")->transform(), TileLook{});
    // The tile's bottom edge is at y 10 and it is 2.5 wide and 4.8 high; the expected ring
    // position and heart scale are worked out from these.
    tile->OnInit({2.0f, 10.0f, 0.0f}, {2.5f, 4.8f}, nullptr, 3, 1);
    cancelled = TileFreeRevive::OnCancelRevive.Subscribe([this] { ++cancels; });
    Step(1);  // the ring hides itself when the scene starts
  }
  void TearDown() override {
    // The event is static and the handler captures this fixture, so the subscription must end
    // before the fixture does.
    cancelled.Reset();
    PlaySessionServices::current = nullptr;
    engine::Engine::Reset();
    engine::Settings::Close();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(kFrame);
  }
  float Arc() const { return ring->spriteRenderer->material->GetFloat("_Arc2"); }

  TileFreeRevive* ring = nullptr;
  TileData* tile = nullptr;
  engine::Subscription cancelled;
  int cancels = 0;
};

TEST_F(TileFreeReviveTest, TheRingSitsOnTheTileAndEmptiesOverFiveSeconds) {
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->gameObject()->activeSelf());
  ring->UpdateTile(tile);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  // Bottom edge plus half the height: 10 + 4.8 / 2 = 12.4.
  EXPECT_FLOAT_EQ(ring->transform().position().y, 12.4f);  // the middle of the first tile height
  EXPECT_FLOAT_EQ(ring->heart->localScale.x, 0.25f / 2.5f);
  Step(150);  // 2.5 s
  // Half the time is half the circle, 180 of 360 degrees. A frame moves the arc 360 / 300 = 1.2
  // degrees, so the margin of 3 allows about two frames.
  EXPECT_NEAR(Arc(), 180.0f, 3.0f);
  EXPECT_EQ(cancels, 0);
  // This makes 301 frames in all, one more than the 300 in five seconds, so rounding in the timer
  // cannot hold back the cancel.
  Step(151);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(ring->gameObject()->activeSelf());
}

TEST_F(TileFreeReviveTest, EachTouchTakesASecondOffAndTappingTheTileUsesTheRevive) {
  ring->UpdateTile(tile);
  Step(1);
  engine::EventSystem::PointerDown(5, {10.0f, 10.0f});
  Step(1);
  EXPECT_NEAR(ring->timer, 4.0f - kFrame, 1e-4);  // one frame of time, then the touch's second
  engine::EventSystem::PointerUp(5, {10.0f, 10.0f});

  TileData::OnTileTapped.Invoke(tile);
  EXPECT_FALSE(ring->gameObject()->activeSelf());
  // A new UserDataModel starts with one revive, and the tap spends it.
  EXPECT_EQ(UserDataHelper::instance->user_data->total_free_revive, 0);
  // 400 frames are about 6.7 s, longer than a full ring would last.
  Step(400);
  EXPECT_EQ(cancels, 0);  // a used revive never runs out
}

TEST_F(TileFreeReviveTest, APracticeRunShowsNoRingSoItsRevivesStayOwned) {
  testsupport::FakePlaySession practice;
  practice.data.practice = PracticeChoice();
  // The other cases leave this null and the ring still appears, so it is the practice choice in
  // this session that keeps it hidden.
  PlaySessionServices::current = &practice;
  ring->UpdateTile(tile);
  EXPECT_FALSE(ring->gameObject()->activeSelf());
  // The same tap that spends a revive in the case above must leave the balance at 1 when no ring
  // is up.
  TileData::OnTileTapped.Invoke(tile);
  EXPECT_EQ(UserDataHelper::instance->user_data->total_free_revive, 1);
}

}  // namespace
}  // namespace game
