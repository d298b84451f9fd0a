#pragma once
// The bottom tab bar: a tap on one of its buttons changes to that button's screen. The highlight
// follows the screen shown, however it was reached (a tap, the back key, the result's Home).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class MenuBottomElement;

class MenuBottom : public engine::Component {
 public:
  std::vector<MenuBottomElement*> bottomElements;

  // Shows the bar (the argument, whether the home screen is shown, changes nothing).
  void Show(bool isSongList);
  void Hide();
  void OnBottomElementTap(const std::string& screenName);
  // Lights the button of that screen and no other.
  void Highlight(const std::string& screenName);

  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Subscription> taps_;
};

}  // namespace game
