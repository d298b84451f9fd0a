/*
 * Blends two colours across a rectangle, and while enabled registers itself with the Graphic on
 * its object.
 */
#include "platform/ui/Gradient.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace engine {

Color Gradient::Evaluate(float u, float v) const {
  return Color::Lerp(from, to, mathf::Clamp01(direction == Direction::Vertical ? v : u));
}

void Gradient::OnEnable() {
  if (Graphic* g = GetComponent<Graphic>()) g->gradient_ = this;
}

// Clears the link only if it still points here, so another gradient that has since registered
// keeps its place.
void Gradient::OnDisable() {
  if (Graphic* g = GetComponent<Graphic>(); g && g->gradient_ == this) g->gradient_ = nullptr;
}

}  // namespace engine
