#pragma once
// One button of the bottom tab bar: a tap raises OnBottomElementTap with the screen it opens; it
// shows its highlighted or plain look.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "screens/menu/BottomMenuState.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MenuBottomElement : public engine::Component {
 public:
  static inline const std::vector<std::string> BottomBarScreens{"Songlist", "Instruments", "Leaderboard",
                                                                "Discover"};

  bool isDefaultOn = false;
  std::string myScreen;
  engine::Event<const std::string&> OnBottomElementTap;
  engine::Image* icon = nullptr;
  engine::Text* uiText = nullptr;
  bool isChangeColor4Sprite = false;
  BottomMenuState activeState;
  BottomMenuState deActiveState;

  // The highlighted look when active, else the plain one.
  void SetLook(bool active);

  void Start() override;
};

}  // namespace game
