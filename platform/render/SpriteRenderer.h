#pragma once
// Draws a Sprite at its GameObject's position, tinted by `color`, at `size` world units (scaled by
// the object's world scale). Higher sortingOrder draws in front; equal orders draw in the order the
// renderers were enabled.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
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
  std::shared_ptr<Material> material;  // null: drawn as it is

  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite = std::move(s);
    if (sprite) size = sprite->size;
  }
  // The drawn rectangle in world units (axis-aligned; rotation is ignored for bounds).
  Rect Bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // Every enabled renderer, in the order they were enabled (for the drawing pass).
  static const std::vector<SpriteRenderer*>& Enabled();
  std::uint64_t enableSequence() const { return enableSequence_; }

 private:
  std::uint64_t enableSequence_ = 0;
};

}  // namespace engine
