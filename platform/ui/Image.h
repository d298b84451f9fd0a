#pragma once
// A sprite (or a plain rectangle when there is none) filling its rectangle.
//   Simple   stretched over the rectangle (or fitted inside it with preserveAspect)
//   Sliced   nine-slice: the sprite's border keeps its size, the middle stretches
//   Filled   only fillAmount (0..1) of it: horizontal (origin 0 left, 1 right), vertical
//            (0 bottom, 1 top) or radial over 360 degrees (0 bottom, 1 right, 2 top, 3 left)
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Texture;

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Sizes the rectangle to the sprite's natural size.
  void SetNativeSize();
  void Draw(UIDrawContext& context, const UIFrame& frame, const Rect& screenRect) override;

 private:
  const Texture* ResolveTexture(int pixelWidth, int pixelHeight) const;
  void DrawSliced(UIDrawContext& context, const Rect& screen, Color color);
  void DrawFilled(UIDrawContext& context, const Rect& screen, Color color);
};

}  // namespace engine
