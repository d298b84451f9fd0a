/*
 * Start subscribes to the buttons found below this object, and a tap is logged, changes the screen
 * and moves the highlight. Highlight can also be called directly, for screens reached another way.
 */
#include "screens/menu/MenuBottom.h"

#include "platform/core/GameObject.h"
#include "screens/menu/MenuBottomElement.h"
#include "session/ads/AnalyticHelper.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void MenuBottom::Start() {
  bottomElements.clear();
  gameObject()->GetComponentsInChildren(bottomElements, true);
  // The subscriptions are kept in taps_ so that OnDestroy can drop them before the captured this
  // becomes invalid.
  for (MenuBottomElement* element : bottomElements)
    taps_.push_back(
        element->OnBottomElementTap.Subscribe(this, [this](const std::string& n) { OnBottomElementTap(n); }));
}

void MenuBottom::OnDestroy() {
  taps_.clear();
}

void MenuBottom::Show(bool /*isSongList*/) {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void MenuBottom::Hide() {
  gameObject()->SetActive(false);
}

void MenuBottom::OnBottomElementTap(const std::string& screenName) {
  AnalyticHelper::Log("bottom_tab_click", {std::string("name"), screenName});
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(screenName, false);
  Highlight(screenName);
}

void MenuBottom::Highlight(const std::string& screenName) {
  // Before Start the buttons are not collected yet: read them here.
  std::vector<MenuBottomElement*> elements;
  gameObject()->GetComponentsInChildren(elements, true);
  // Each button is set, not just the new one, so the previous highlight goes out without being
  // remembered.
  for (MenuBottomElement* element : elements) element->SetLook(element->myScreen == screenName);
}

}  // namespace game
