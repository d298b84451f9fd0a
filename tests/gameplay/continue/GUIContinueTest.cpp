/*
 * Checks what a player is offered after missing a tile: the rising price, the countdown, the free
 * revive that comes first, and the end of the run. The fixture rebuilds the engine with services,
 * a controller and the continue screen, then raises misses through the controller's static event
 * and steps 1/60 s frames by hand. Spending goes to the user record held by UserDataHelper, so
 * balances are read there, while ended runs are counted in fake.finished. Time moves only when a
 * test steps it, which makes the delays exact to a frame or so.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/continue/ContinueLayout.h"
#include "gameplay/continue/ContinueTime.h"
#include "gameplay/continue/GUIContinue.h"
#include "gameplay/continue/TileFreeRevive.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "session/services/GameServices.h"
#include "session/services/PlaySessionServices.h"
#include "tests/support/FakePlaySession.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Continues are paid from the real player record, as the session services do.
struct FakeSessionServices : testsupport::FakePlaySession {
  void MinusDiamond(int diamonds) override { GameServices::instance->MinusDiamond(diamonds); }
  void MinusFreeRevive(int freeRevives) override { GameServices::instance->MinusFreeRevive(freeRevives); }
};

class GUIContinueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<GameServices>();
    services->AddComponent<UserDataHelper>()->user_data = std::make_shared<UserDataModel>();
    PlaySessionServices::current = &fake;
    ctrl = engine::GameObject::Create("GamePlay")->AddComponent<GamePlayCtrl>();
    gui = ContinueLayout::Build(ctrl);
    Step(1);  // Start: the configured continue limit
  }
  // PlaySessionServices::current is static and points at this fixture's fake, so it must be
  // cleared before the fixture is destroyed.
  void TearDown() override {
    PlaySessionServices::current = nullptr;
    engine::Engine::Reset();
    engine::Settings::Close();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not lose
  // one: 0.1 s gives 6 frames, 1.05 s gives 63.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
  // Returns a reference, so a case can set the balance as well as read it.
  int& Diamonds() { return UserDataHelper::instance->user_data->diamond; }
  bool Shown() const { return gui->canvasContinue->activeSelf(); }
  bool DiamondShown() const { return gui->diamondGroup->activeSelf(); }
  // A miss as the controller raises it, then the 1 s until the screen is up.
  void Miss() {
    ctrl->Pause();
    GamePlayCtrl::OnGameMissTile.Invoke();
    // The extra 0.05 s is 3 frames past the delay, so a shown countdown has already run for a
    // moment when this returns.
    StepSeconds(GUIContinue::kShowDelay + 0.05);
  }

  FakeSessionServices fake;
  GamePlayCtrl* ctrl = nullptr;
  GUIContinue* gui = nullptr;
};

// The price is twice the number of misses so far: 2 leaves 8 of 10 diamonds, then 4 leaves 4.
TEST_F(GUIContinueTest, DiamondContinuesCostTwoMoreEachTimeAndResumeInReady) {
  Diamonds() = 10;
  struct Case {
    int price;
    int diamondsAfter;
  };
  for (Case c : {Case{2, 8}, Case{4, 4}}) {
    Miss();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(DiamondShown());
    // Appended, not "-" + std::to_string(...): GCC 12 at -O3 reports a false -Wrestrict overlap there.
    EXPECT_EQ(gui->textDiamond->text(), std::string("-").append(std::to_string(c.price)));
    gui->ContinueWithDiamond();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Diamonds(), c.diamondsAfter);
    StepSeconds(0.1);
    EXPECT_EQ(ctrl->gameState, GameState::Ready);
  }
  // Two continues were paid for, yet the session's count is 1: it does not go up with each one.
  EXPECT_EQ(fake.data.continueCount, 1);
  // Third miss: price 6, more than the 4 left, so only the ring (and later the skip button) shows.
  Miss();
  EXPECT_EQ(gui->Price(), 6);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(DiamondShown());
  EXPECT_FALSE(gui->reviveBtn->activeSelf());  // no rewarded ad is ready
  EXPECT_EQ(fake.finished, 0);
}

TEST_F(GUIContinueTest, TheContinueLimitEndsTheRunOneSecondLaterAndMinusOneHasNone) {
  gui->maxContinueCount = 2;
  Miss();
  gui->ContinueWithDiamond();
  Miss();
  gui->ContinueWithDiamond();
  // The miss is raised by hand because Miss() would step 1.05 s and run past the moment when the
  // run ends. The checks fall at 0.9 s and 1.1 s, either side of the one-second delay.
  ctrl->Pause();
  GamePlayCtrl::OnGameMissTile.Invoke();
  StepSeconds(0.9);
  EXPECT_EQ(fake.finished, 0);
  StepSeconds(0.2);
  EXPECT_EQ(fake.finished, 1);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(gui->isFinished);
  GamePlayCtrl::OnGameMissTile.Invoke();  // later misses are ignored
  // The third miss brought the count to 3; had the extra one been taken, it would be 4.
  EXPECT_EQ(gui->currentContinue, 3);

  gui->maxContinueCount = -1;
  // A finished screen ignores misses, so the flag has to be lowered before the screen can be used
  // again.
  gui->isFinished = false;
  // The next miss is counted as the tenth, which makes the price 2 x 10 = 20.
  gui->currentContinue = 9;
  Miss();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(gui->textDiamond->text(), "-20");
}

TEST_F(GUIContinueTest, TheCountdownStopsAtZeroWithTheScreenUpAndSkipEndsTheRun) {
  Miss();
  // About 2.05 s of the countdown have run at the first check and 3.05 s at the second; the
  // halfway point that reveals the skip button lies between them.
  StepSeconds(2.0);
  EXPECT_FALSE(gui->skipBtn->activeSelf());  // the ring is still above half
  StepSeconds(1.0);
  EXPECT_TRUE(gui->skipBtn->activeSelf());
  StepSeconds(3.0);
  EXPECT_EQ(gui->timer, 0.0f);
  EXPECT_EQ(gui->textCountdown->text(), "0");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(fake.finished, 0);
  gui->SkipBtnClicked();
  EXPECT_EQ(fake.finished, 1);
  // A second click after the end must not report the run as finished again.
  gui->SkipBtnClicked();
  EXPECT_EQ(fake.finished, 1);
}

TEST_F(GUIContinueTest, TwoBackgroundTouchesWithOneAndAHalfSecondsLeftEndTheRun) {
  Miss();
  StepSeconds(3.4);
  gui->timer = 1.5f;  // exact, whatever the frames gave
  // A touch takes one second off: 1.5 becomes 0.5, and the next touch uses up the rest. Unlike a
  // countdown that runs out by itself, which leaves the screen up, this ends the run.
  gui->OnBackgroundClick();
  EXPECT_FLOAT_EQ(gui->timer, 0.5f);
  EXPECT_EQ(fake.finished, 0);
  gui->OnBackgroundClick();
  EXPECT_EQ(fake.finished, 1);
}

TEST_F(GUIContinueTest, AChallengeGameNeverShowsTheScreenButAFreeReviveStillComesFirst) {
  fake.data.gameMode = GameMode::Challenge;
  // With a free revive on offer the miss neither shows the screen nor ends the run; without one,
  // the challenge run ends straight after the delay.
  fake.freeRevive = true;
  Miss();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(ctrl->gameState, GameState::Ready);
  EXPECT_EQ(fake.finished, 0);

  fake.freeRevive = false;
  Miss();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(fake.finished, 1);
}

TEST_F(GUIContinueTest, AnUnusedFreeReviveLeadsStraightToTheContinueScreen) {
  fake.freeRevive = true;
  Miss();
  EXPECT_FALSE(Shown());
  // Stands in for the ring running out, which raises this same event.
  TileFreeRevive::OnCancelRevive.Invoke();
  EXPECT_TRUE(Shown());  // no 1 s delay
  EXPECT_EQ(ctrl->gameState, GameState::Pause);
  EXPECT_FALSE(gui->cancelFreeRevive);
}

TEST_F(GUIContinueTest, APracticeRunsContinueIsFreeWithNoLimitAndSpendsNoFreeRevive) {
  fake.data.practice = PracticeChoice();
  fake.freeRevive = true;
  UserDataHelper::instance->user_data->total_free_revive = 1;
  Diamonds() = 0;
  // Four misses against a limit of 2 show that practice ignores the limit; an ordinary run would
  // end on the third.
  gui->maxContinueCount = 2;
  for (int miss = 1; miss <= 4; ++miss) {
    Miss();
    ASSERT_TRUE(Shown()) << miss;  // no free revive ring first, and no limit
    EXPECT_EQ(gui->Price(), 0);
    EXPECT_TRUE(DiamondShown()) << miss;
    EXPECT_TRUE(gui->freeLabel->activeSelf());
    EXPECT_FALSE(gui->diamondPrice->activeSelf());
    gui->ContinueWithDiamond();
    StepSeconds(0.1);
    EXPECT_EQ(ctrl->gameState, GameState::Ready) << miss;
  }
  EXPECT_EQ(Diamonds(), 0);
  EXPECT_EQ(UserDataHelper::instance->user_data->total_free_revive, 1);
  EXPECT_EQ(fake.finished, 0);

  // The next ordinary run pays again, with the gem and the price.
  fake.data.practice.reset();
  // Practice misses were counted too, so the count goes back to 0 to make the next price 2, taking
  // 10 diamonds to 8.
  gui->currentContinue = 0;
  Diamonds() = 10;
  Miss();
  EXPECT_FALSE(Shown());  // the free revive ring comes first again
  TileFreeRevive::OnCancelRevive.Invoke();
  EXPECT_TRUE(gui->diamondPrice->activeSelf());
  EXPECT_FALSE(gui->freeLabel->activeSelf());
  gui->ContinueWithDiamond();
  EXPECT_EQ(Diamonds(), 8);
}

// 3.456 rounds up to 3.46, 1.5 drops its last zero, and 5.0 drops the decimal point as well.
TEST(ContinueTimeTest, AtMostTwoDecimalsWithoutTrailingZeros) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (Case c :
       {Case{0.0f, "0"}, Case{1.5f, "1.5"}, Case{2.25f, "2.25"}, Case{3.456f, "3.46"}, Case{5.0f, "5"}})
    EXPECT_EQ(ContinueTime::Format(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace game
