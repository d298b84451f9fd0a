#pragma once
// Keeps art laid out for a 1080 x 2220 screen in proportion to the screen's width: at start its
// scale is multiplied by (screen width / screen height) / scaleBase.
#include "platform/core/Component.h"

namespace game {

class Scale2DObject : public engine::Component {
 public:
  int mode = 2;                  // kept from the layouts; not read
  float scaleBase = 0.4864865f;  // 1080 / 2220

  // The factor for a screen of that size.
  float Factor(int screenWidth, int screenHeight) const;
  void Start() override;
};

}  // namespace game
