#pragma once
// A picture to draw: a named image from the resources (PNG or SVG) or a plain rectangle.
// The drawing module resolves `source` to a texture when it first draws the sprite.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {

struct Sprite {
  std::string source;         // resources name ("Themes/Normal/tile_short"), empty for a plain rectangle
  Vector2 size{1.0f, 1.0f};   // natural size in world units
  Vector2 pivot{0.5f, 0.5f};  // the point of the picture at the object's position, 0..1 from the lower left

  static std::shared_ptr<Sprite> Plain(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    auto s = std::make_shared<Sprite>();
    s->size = size;
    s->pivot = pivot;
    return s;
  }
};

}  // namespace engine
