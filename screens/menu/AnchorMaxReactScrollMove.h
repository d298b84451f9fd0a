#pragma once
// A sliding top bar that moves its rectangle's top anchor (its vertical value) instead of its position.
#include "screens/menu/MenuTop.h"

namespace game {

class AnchorMaxReactScrollMove : public MenuTop {
 protected:
  float CurrentY() const override;
  void MoveTo(float y) override;
};

}  // namespace game
