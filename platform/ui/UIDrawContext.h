#pragma once
// What a graphic needs while its canvas draws: the inherited opacity of fading groups, the canvas
// scale, and the soft mask it sits in. DrawQuad is the one way graphics put pixels on screen, so
// the soft mask's faded edges and gradients apply to every kind of graphic alike.
#include "platform/core/Math.h"

namespace engine {

class Gradient;
class Texture;

// A soft mask in screen pixels: inside `rect`, opacity ramps from 0 at each edge to 1 at the fade distance.
struct SoftEdges {
  Rect rect;
  float left = 0, right = 0, top = 0, bottom = 0;
  bool active = false;
};

class UIDrawContext {
 public:
  float alpha = 1.0f;          // product of the enclosing groups' alphas
  float pixelsPerUnit = 0.5f;  // the canvas scale
  SoftEdges soft;

  // A textured (or, with no texture, plain) quad. uv is 0..1 from the texture's top-left; the
  // gradient is evaluated over gradientRect (the whole graphic) when given.
  void DrawQuad(const Texture* texture, const Rect& screen, const Rect& uv, Color color,
                const Gradient* gradient = nullptr, const Rect* gradientRect = nullptr) const;
};

}  // namespace engine
