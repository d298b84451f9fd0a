/*
 * Listens only while enabled, and compares each element's view name exactly; a name that no
 * element carries leaves them all deselected. Entries must not be null.
 */
#include "screens/menu/MenuBarGUI.h"

#include "screens/menu/MenuBarElement.h"
#include "session/services/GameServices.h"

namespace game {

void MenuBarGUI::OnEnable() {
  viewChanged_ = GameServices::OnSceneViewChanged.Subscribe(
      this, [this](const std::string& v) { OnSceneViewChanged(v); });
}

void MenuBarGUI::OnDisable() {
  viewChanged_.Reset();
}

void MenuBarGUI::OnSceneViewChanged(const std::string& viewName) {
  for (MenuBarElement* element : elements) element->SetSelected(element->viewTransition == viewName);
}

}  // namespace game
