#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {
namespace {

// Room for a playfield's renderers (60 tiles of a few sprites each) reserved at once: growing while
// tiles come and go was an allocation in a frame of play.
constexpr std::size_t kRendererRoom = 512;

std::vector<SpriteRenderer*>& List() {
  static std::vector<SpriteRenderer*> list = [] {
    std::vector<SpriteRenderer*> reserved;
    reserved.reserve(kRendererRoom);
    return reserved;
  }();
  return list;
}
std::uint64_t nextSequence = 1;

}  // namespace

Rect SpriteRenderer::Bounds() const {
  const Vector3 p = transform().position();
  const Vector3 s = transform().lossyScale();
  const Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

// OnDisable runs before a renderer is destroyed, so the list never holds a dead one.
void SpriteRenderer::OnEnable() {
  enableSequence_ = nextSequence++;
  List().push_back(this);
}

void SpriteRenderer::OnDisable() {
  std::erase(List(), this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Enabled() {
  return List();
}

}  // namespace engine
