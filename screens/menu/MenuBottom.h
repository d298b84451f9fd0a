#pragma once
// The bottom tab bar: a tap on one of its buttons changes to that button's screen and highlights it.
// Only a tap changes the highlight (the back key and the result screen's home button leave it).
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

  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Subscription> taps_;
};

}  // namespace game
