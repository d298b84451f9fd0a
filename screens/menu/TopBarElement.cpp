/*
 * Shows one value of the player's record as text, chosen by eType. The text is filled in on
 * enabling and again on each profile change, until disabling drops the subscription.
 */
#include "screens/menu/TopBarElement.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "session/l10n/Localization.h"
#include "session/services/GameServices.h"

namespace game {

std::string TopBarElement::TextFor(ElementType type, const UserDataModel& record) {
  switch (type) {
    case ElementType::Level:
      // Only whole levels are shown: 7.9 reads as "LV. 7".
      return Localization::Format("141", "LV. {0}",
                                  static_cast<int>(std::floor(record.TranslateEXPToLevel())));
    case ElementType::Diamond:
      return fmt::format("{}", record.diamond);
    case ElementType::Tile:
      return fmt::format("{}", record.total_tile);
    case ElementType::Life:
      // Life has no text of its own and gives an empty string.
      return {};
    case ElementType::FreeRevive:
      return fmt::format("{}", record.total_free_revive);
  }
  return {};
}

void TopBarElement::OnEnable() {
  OnGameProfileChange();
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] { OnGameProfileChange(); });
}

void TopBarElement::OnDisable() {
  profile_.Reset();
}

void TopBarElement::OnGameProfileChange() {
  const UserDataHelper* helper = UserDataHelper::instance;
  // Until a record is loaded, the text stays as it was.
  if (typeValueText && helper && helper->user_data)
    typeValueText->SetText(TextFor(eType, *helper->user_data));
}

}  // namespace game
