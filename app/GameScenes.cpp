/*
 * Makes the game's scenes and popups known before start-up opens the first of them;
 * GameRunner::Start calls it after building the services. Most screens bring their own
 * registration, while the play scene is assembled here from its parts.
 */
#include "app/GameScenes.h"

#include "gameplay/PlayScene.h"
#include "gameplay/continue/ContinueLayout.h"
#include "gameplay/loading/LoadingPanel.h"
#include "gameplay/sound/PlaySceneSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "screens/audiotest/AudioTestScenes.h"
#include "screens/calibration/CalibrationScreen.h"
#include "screens/challenge/ChallengeLayout.h"
#include "screens/discover/DiscoverScreen.h"
#include "screens/instruments/InstrumentsScreen.h"
#include "screens/leaderboard/LeaderboardLayout.h"
#include "screens/menu/MenuScreens.h"
#include "screens/mysongs/TileTrackPopup.h"
#include "screens/popups/SignInPopup.h"
#include "screens/practice/PracticePopup.h"
#include "screens/result/ResultLayout.h"
#include "shell/navigation/SceneConstant.h"

namespace app {

void RegisterGameScenes() {
  // The callback does its work when the engine builds the scene, not during registration.
  engine::SceneManager::RegisterScene(game::SceneConstant::GamePlay, [](engine::Scene&) {
    // Comes first, because the sound and the continue screen are both built on the gamePlayCtrl it
    // returns.
    const auto objects = game::PlayScene::Build();
    game::PlaySceneSound::Build(objects.gamePlayCtrl);
    game::ContinueLayout::Build(objects.gamePlayCtrl);
    game::LoadingPanel::Build();
  });
  game::ResultLayout::Register();
  game::DiscoverScreen::Register();
  game::InstrumentsScreen::Register();
  game::ChallengeLayout::Register();
  game::LeaderboardLayout::Register();
  game::CalibrationScreen::Register();
  game::MenuScreens::Install();
  game::SignInPopup::Install();
  game::AudioTestScenes::Register();
  game::PracticePopup::Register();
  game::TileTrackPopup::Register();
}

}  // namespace app
