#pragma once
// The home screen's tabs and lists follow the menu's sliding top bar (MenuTop, same rule and
// timing): when the bar slides away the tab row takes its place and the lists grow upwards by as
// much, so no empty band opens where the bar was; they come back with it.
#include "screens/menu/MenuTop.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class TabsFollowTopBar : public MenuTop {
 public:
  engine::RectTransform* tabs = nullptr;
  engine::RectTransform* lists = nullptr;  // stretched over the canvas; its lists start below the tabs
  float tabsRestY = 0.0f;                  // the tab row's anchored y with the bar shown

 protected:
  // How far the row and the lists have moved up: 0 with the bar shown, endAnchorY without it.
  float CurrentY() const override { return slide_; }
  void MoveTo(float y) override;

 private:
  void Apply(float slide);
  float slide_ = 0.0f;
};

}  // namespace game
