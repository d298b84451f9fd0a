#pragma once
// Finds the front-most enabled Collider2D under a screen point, seen through the main camera.
#include "platform/input/PointerEvents.h"

namespace engine {

class WorldRaycaster : public Raycaster {
 public:
  static constexpr int kPriority = 0;
  int priority() const override { return kPriority; }
  GameObject* Raycast(Vector2 screen) override;
};

}  // namespace engine
