/*
 * Keeps the bottom tab bar in step with the current screen for as long as the menu is enabled, and
 * turns two button clicks into a screen change and a popup.
 */
#include "screens/menu/MenuScreen.h"

#include <algorithm>

#include "screens/menu/MenuBottom.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void MenuScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  // Applies the rule to the screen that is already current, without waiting for the next change
  // event.
  if (ScreenTransition* t = ScreenTransition::Instance()) ApplyBottomBarRule(t->currentScene);
  sceneChange_ = ScreenTransition::OnSceneChange.Subscribe(
      this, [this](const std::string& n) { ApplyBottomBarRule(n); });
  loaded = true;
}

void MenuScreen::OnDisable() {
  sceneChange_.Reset();
}

void MenuScreen::ApplyBottomBarRule(const std::string& screenName) {
  if (!menuBot) return;
  if (std::find(sceneShowBottom.begin(), sceneShowBottom.end(), screenName) != sceneShowBottom.end()) {
    // Show gets true for the song list and false for the three other tab screens.
    menuBot->Show(screenName == SceneConstant::Songlist);
    menuBot->Highlight(screenName);
  } else
    menuBot->Hide();
}

void MenuScreen::GoChallenge() {
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(SceneConstant::Challenge, false);
}

void MenuScreen::OnSettingClicked() {
  if (PopupController* popups = PopupController::Instance()) popups->Popup(PopupNames::Setting);
}

}  // namespace game
