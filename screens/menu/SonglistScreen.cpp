/*
 * Brings up the menu when the home screen is enabled and answers the back key with a confirm
 * popup.
 */
#include "screens/menu/SonglistScreen.h"

#include "platform/core/Engine.h"
#include "screens/popups/ConfirmPopupData.h"
#include "session/l10n/Localization.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void SonglistScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
}

void SonglistScreen::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  PopupController* popups = PopupController::Instance();
  // Without a popup controller the question can't be asked, and the game keeps running.
  if (!popups) return;
  popups->Popup(PopupNames::Confirm,
                ConfirmPopupData(
                    std::string(Localization::Get("185", "Quit")),
                    std::string(Localization::Get("186", "Do you want to quit Lanesong?")),
                    [](bool quit) {
                      // The popup reports the choice here; any answer but yes leaves the game as
                      // it is.
                      if (quit) engine::Engine::Quit();
                    },
                    true));
}

}  // namespace game
