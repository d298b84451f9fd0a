#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {

Rect SpriteRenderer::Bounds() const {
  const Vector3 p = transform().position();
  const Vector3 s = transform().lossyScale();
  const Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

}  // namespace engine
