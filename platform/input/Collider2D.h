#pragma once
// A box that takes touches in the world: the world raycaster tests the enabled colliders through the
// main camera. The box is centred on the object's position plus `offset`, both scaled by the object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Collider2D : public Component {
 public:
  Vector2 size{1.0f, 1.0f};
  Vector2 offset;
  int order = 0;  // higher is in front when boxes overlap (ties: the one enabled last)

  // The box in world units (lower-left corner and size).
  Rect WorldRect() const;
  bool OverlapPoint(Vector2 world) const { return WorldRect().Contains(world); }

  void OnEnable() override;
  void OnDisable() override;

  // Every enabled collider, in the order they were enabled.
  static const std::vector<Collider2D*>& Enabled();
};

}  // namespace engine
