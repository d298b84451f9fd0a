/*
 * Runs the base handler first, then lets backOverRun stop the key before pauseMenu.
 */
#include "gameplay/pause/PlayScreen.h"

#include "gameplay/pause/PauseMenu.h"

namespace game {

void PlayScreen::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  if (backOverRun && backOverRun()) return;
  if (pauseMenu) pauseMenu->OnBack();
}

}  // namespace game
