/*
 * Turns the button's click into an event carrying its screen name, and paints one of two stored
 * looks.
 */
#include "screens/menu/MenuBottomElement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void MenuBottomElement::Start() {
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener([this] { OnBottomElementTap.Invoke(myScreen); });
  SetLook(isDefaultOn);
}

void MenuBottomElement::SetLook(bool active) {
  const BottomMenuState& look = active ? activeState : deActiveState;
  if (icon) {
    icon->sprite = look.s;
    // The label takes the look's colour regardless of this flag.
    if (isChangeColor4Sprite) icon->color = look.color;
  }
  if (uiText) uiText->color = look.color;
}

}  // namespace game
