#pragma once
// Turns its object about the view axis at `speed` degrees per second.
#include "platform/core/Component.h"

namespace game {

class Rotator : public engine::Component {
 public:
  float speed = 0.0f;
  void Update() override;
};

}  // namespace game
