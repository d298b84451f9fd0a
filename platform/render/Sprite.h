#pragma once
// A picture to draw: a named image from the resources (PNG or SVG), a texture made at run time
// (a downloaded cover), or a plain rectangle. The drawing module resolves `source` to a texture
// when it first draws the sprite.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {

class Texture;

// Edges of a nine-slice picture, in the sprite's own units: the corners keep their size.
struct SpriteBorder {
  float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
  bool Empty() const { return left <= 0.0f && bottom <= 0.0f && right <= 0.0f && top <= 0.0f; }
};

struct Sprite {
  std::string source;         // resources name ("Themes/Normal/tile_short"), empty for a plain rectangle
  Vector2 size{1.0f, 1.0f};   // natural size in world units
  Vector2 pivot{0.5f, 0.5f};  // the point of the picture at the object's position, 0..1 from the lower left
  SpriteBorder border;        // for sliced UI images
  std::shared_ptr<Texture> texture;  // set for pictures decoded at run time; wins over `source`

  static std::shared_ptr<Sprite> Plain(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    auto s = std::make_shared<Sprite>();
    s->size = size;
    s->pivot = pivot;
    return s;
  }
  static std::shared_ptr<Sprite> FromResource(std::string source, Vector2 size,
                                              Vector2 pivot = {0.5f, 0.5f}) {
    auto s = Plain(size, pivot);
    s->source = std::move(source);
    return s;
  }
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, Vector2 size) {
    auto s = Plain(size);
    s->texture = std::move(texture);
    return s;
  }
};

}  // namespace engine
