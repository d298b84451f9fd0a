/*
 * Pauses a run in play and checks that camera, misses and backing track stand still, then go on
 * from the same point once the count-in has run out. PlayWithTrack brings the scene to Playing
 * with a fake track; the tests then drive the pause menu directly, or through the back key and the
 * application's pause. The track's list of calls and a miss counter fed by an event record what
 * the run did meanwhile.
 */
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "gameplay/pause/PauseMenu.h"
#include "gameplay/pause/PlayScreen.h"

using namespace playtest;
using game::GameState;

namespace {

class PauseTest : public PlayTest {
 protected:
  // A backing-track song whose first tile has been tapped: the run and the track are going.
  void PlayWithTrack() {
    ctrl->audioPlayer = &track;
    Load({Group(1.0f, 480), Group(2.0f, 480), Group(3.0f, 480), Group(4.0f, 480)});
    // Load sets isMidiSound to true, so this has to come after it.
    ctrl->builder.isMidiSound = false;
    StartRun();
    ReleaseStartTile();
    misses = game::GamePlayCtrl::OnGameMissTile.Subscribe([this] { ++missCount; });
    game::TileData* first = ctrl->tileActives.at(0);
    // The screen point of the tap is worked out only after this wait, because the moving camera
    // keeps changing where the tile is on screen.
    ASSERT_TRUE(StepUntil([&] { return first->transform().position().y < LineY() + 1.0f; }));
    engine::InputSystem::PointerDown(2, Screen(first, 0.5f));
    engine::InputSystem::PointerUp(2, Screen(first, 0.5f));
    Step();
    ASSERT_EQ(ctrl->gameState, GameState::Playing);
  }
  void TearDown() override {
    // Detached before the base TearDown resets the engine, while ctrl can still be used; the track
    // belongs to this fixture, not to the scene.
    ctrl->audioPlayer = nullptr;
    PlayTest::TearDown();
  }
  float CameraY() const { return scene.camera->transform().position().y; }
  bool CardShown() const { return scene.pauseMenu->card->activeInHierarchy(); }

  FakeTrack track;
  engine::Subscription misses;
  int missCount = 0;
};

TEST_F(PauseTest, APausedRunNeitherMovesNorMissesAndGoesOnAfterItsCountInFromWhereItStood) {
  PlayWithTrack();
  game::PauseMenu& pause = *scene.pauseMenu;
  ASSERT_TRUE(pause.Pause());
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(track.calls.back(), "pause");
  const float stoodAt = CameraY();
  // A time the run would not reach by itself here, so the "seek 1.25" after the count-in shows
  // that the track's own position was used.
  track.time = 1.25f;
  for (const char* key : {"d", "f", "j", "k"}) {  // lane keys press no card button and no lane
    engine::InputSystem::Key(key, true);
    engine::InputSystem::Key(key, false);
  }
  Step(60 * 10);  // long past the next tile's miss
  EXPECT_EQ(missCount, 0);
  EXPECT_FLOAT_EQ(CameraY(), stoodAt);
  EXPECT_EQ(ctrl->gameState, GameState::Pause);

  pause.Resume();
  EXPECT_FALSE(CardShown());
  // Adding 0.5 before the cast rounds to the nearest frame. The steps below stop two frames short,
  // then go three further, ending one frame past the count.
  const int countIn =
      static_cast<int>(game::PauseMenu::kCountIn * game::PauseMenu::kCountStepSeconds * 60.0f + 0.5f);
  Step(countIn - 2);
  EXPECT_TRUE(pause.isCountingIn());
  EXPECT_EQ(ctrl->gameState, GameState::Pause);
  EXPECT_FLOAT_EQ(CameraY(), stoodAt);
  Step(3);
  EXPECT_EQ(ctrl->gameState, GameState::Playing);
  const std::vector<std::string> resumed(track.calls.end() - 2, track.calls.end());
  EXPECT_EQ(resumed, (std::vector<std::string>{"seek 1.25", "play"}));
  Step();
  EXPECT_GT(CameraY(), stoodAt);
}

TEST_F(PauseTest, TheBackKeyAndLosingTheWindowPauseTheRunButNotAMissesStop) {
  PlayWithTrack();
  auto* screen = ctrl->gameObject()->GetComponent<game::PlayScreen>();
  ASSERT_NE(screen, nullptr);
  screen->OnKeyBack();
  EXPECT_TRUE(scene.pauseMenu->isPaused());
  screen->OnKeyBack();  // the back key on the card resumes
  EXPECT_FALSE(scene.pauseMenu->isPaused());
  EXPECT_TRUE(scene.pauseMenu->isCountingIn());
  engine::Engine::SetApplicationPaused(true);  // during the count-in: the card again, nothing moved
  EXPECT_TRUE(CardShown());
  EXPECT_FALSE(scene.pauseMenu->isCountingIn());
  scene.pauseMenu->Resume();
  ASSERT_TRUE(StepUntil([&] { return ctrl->gameState == GameState::Playing; }));

  ASSERT_TRUE(StepUntil([&] { return missCount == 1; }));  // the second tile is left to pass
  EXPECT_FALSE(scene.pauseMenu->Pause()) << "a miss's stop belongs to the continue screen";
  // Set only now, so the earlier back keys went to the pause menu.
  screen->backOverRun = [] { return true; };
  screen->OnKeyBack();
  EXPECT_FALSE(CardShown());
}

TEST_F(PauseTest, BeforeTheStartTileThereIsNoCountInAndTheCardLeadsHomeOrToARestart) {
  StartRun();
  game::PauseMenu& pause = *scene.pauseMenu;
  ASSERT_TRUE(pause.Pause());
  pause.Resume();
  EXPECT_FALSE(pause.isCountingIn());
  EXPECT_EQ(ctrl->gameState, GameState::Init);
  pause.Restart();
  // With the card closed, neither call may reach the session.
  pause.Home();
  EXPECT_EQ(session.restarted + session.wentHome, 0) << "only from the card";
  ASSERT_TRUE(pause.Pause());
  pause.Restart();
  EXPECT_EQ(session.restarted, 1);
  // No second Pause comes before this, so Restart must leave the card's Home usable.
  pause.Home();
  EXPECT_EQ(session.wentHome, 1);
}

}  // namespace
