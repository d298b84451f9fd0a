#pragma once
// The "Feedback" popup a low rating leads to: thanks, and "Close". It keeps and sends nothing.
#include "shell/navigation/Controller.h"

namespace game {

class FeedbackPopup : public Controller {
 public:
  // Registers the popup's template under "Popups/Feedback".
  static void Register();
};

}  // namespace game
