/*
 * Fills the badge's ring from the level computed out of the player's experience on each profile
 * change, and feeds taps to a counter that opens the developer panel.
 */
#include "screens/menu/TopBarLevel.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "player/UserDataHelper.h"
#include "screens/developer/DevPanelPopup.h"

namespace game {

float TopBarLevel::Progress(float level) {
  // Level 12.25 gives 0.25; a whole level gives 0, an empty ring.
  return level - std::floor(level);
}

void TopBarLevel::OnGameProfileChange() {
  TopBarElement::OnGameProfileChange();
  const UserDataHelper* helper = UserDataHelper::instance;
  if (fillImg && helper && helper->user_data)
    fillImg->fillAmount = Progress(helper->user_data->TranslateEXPToLevel());
}

void TopBarLevel::OnElementClicked() {
  engine::Log::Info("OnElementClicked!");
  if (developerTaps_.Tap(engine::Time::unscaledTime)) DevPanelPopup::Open();
}

}  // namespace game
