#pragma once
// The play scene as a screen: the back key goes to whatever stands over the run first (the
// continue screen gives up, as its "No, thanks"), else it pauses or resumes the run.
#include <functional>

#include "platform/ui/ScreenBase.h"

namespace game {

class PauseMenu;

class PlayScreen : public engine::ScreenBase {
 public:
  PauseMenu* pauseMenu = nullptr;
  // Set by a screen shown over the run; true when it took the key.
  std::function<bool()> backOverRun;

  void OnKeyBack() override;
};

}  // namespace game
