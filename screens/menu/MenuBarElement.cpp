/*
 * Selection only switches the wall image; an element without one ignores it.
 */
#include "screens/menu/MenuBarElement.h"

#include "platform/ui/Image.h"

namespace game {

void MenuBarElement::SetSelected(bool selected) {
  if (wallImg) wallImg->SetEnabled(selected);
}

}  // namespace game
