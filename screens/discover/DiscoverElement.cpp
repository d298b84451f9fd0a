/*
 * Routes the button's click to the subclass's OnElementClick, if a button is set.
 */
#include "screens/discover/DiscoverElement.h"

#include "platform/ui/Button.h"

namespace game {

void DiscoverElement::Start() {
  if (myButton) myButton->onClick.AddListener([this] { OnElementClick(); });
}

}  // namespace game
