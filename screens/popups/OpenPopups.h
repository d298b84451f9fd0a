#pragma once
// Whether a popup is open now: its exit animation may still be running after the back key closed
// it, so an answer that arrives later asks this before acting on the popup.
#include <algorithm>
#include <string>

#include "shell/navigation/PopupController.h"

namespace game {

inline bool IsPopupOpen(const std::string& name) {
  const PopupController* popups = PopupController::Instance();
  return popups && std::ranges::find(popups->currentPopups(), name) != popups->currentPopups().end();
}

}  // namespace game
