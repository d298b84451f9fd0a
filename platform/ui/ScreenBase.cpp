/*
 * Closes a popup screen on the back key only while it is topmost.
 */
#include "platform/ui/ScreenBase.h"

#include "platform/ui/ScreenManager.h"

namespace engine {

void ScreenBase::OnKeyBack() {
  if (popup_ && ScreenManager::topPopupScreen() == this) ScreenManager::CloseTop(false);
}

}  // namespace engine
