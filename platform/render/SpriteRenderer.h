#pragma once
// Draws a Sprite at its GameObject's position, tinted by `color`, at `size` world units (scaled by
// the object's world scale). Higher sortingOrder draws in front.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  Vector2 size{1.0f, 1.0f};  // drawn size in world units before the object's scale
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite = std::move(s);
    if (sprite) size = sprite->size;
  }
  // The drawn rectangle in world units (axis-aligned; rotation is ignored for bounds).
  Rect Bounds() const;
};

}  // namespace engine
