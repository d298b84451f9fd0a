#pragma once
// The base of everything a canvas draws (images, texts). `color` is the widget's own colour;
// `tint` is a second multiplier that buttons use for their pressed look, so neither overwrites the other.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Gradient;
class RectTransform;
class UIDrawContext;
struct UIFrame;

class Graphic : public Component {
 public:
  Color color = Color::White();
  Color tint = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Draws into screenRect, the frame's rectangle on screen (scales included).
  virtual void Draw(UIDrawContext& context, const UIFrame& frame, const Rect& screenRect) = 0;
  Color DrawnColor(const UIDrawContext& context) const;
  const Gradient* gradient() const { return gradient_; }

 private:
  friend class Gradient;
  const Gradient* gradient_ = nullptr;
};

}  // namespace engine
