#include "platform/input/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {
namespace {

std::vector<Collider2D*>& List() {
  static std::vector<Collider2D*> list;
  return list;
}

}  // namespace

Rect Collider2D::WorldRect() const {
  const Vector3 p = transform().position();
  const Vector3 s = transform().lossyScale();
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  const float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
  return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

// OnDisable runs before a collider is destroyed, so the list never holds a dead one.
void Collider2D::OnEnable() {
  List().push_back(this);
}

void Collider2D::OnDisable() {
  std::erase(List(), this);
}

const std::vector<Collider2D*>& Collider2D::Enabled() {
  return List();
}

}  // namespace engine
