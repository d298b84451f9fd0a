#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle (Unity-style):
//   anchorMin/anchorMax  the parent's fractions the rectangle's corners are tied to (0..1, from the lower
//   left) sizeDelta            the size beyond the anchors' span (the size itself when both anchors meet)
//   pivot                the point of the rectangle that sits at the anchored position and about
//                        which it scales (0..1 from the lower left)
//   anchoredPosition     the pivot's offset from the anchors' reference point: the transform's
//                        local x and y, so position tweens move UI objects too
// Units are canvas units (the 1080-wide reference), y upwards. The transform's local scale applies.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas;

// Where a rectangle sits on its canvas: `origin` is its pivot in canvas units (from the canvas's
// lower left), `scale` the accumulated local scales, `size` and `pivot` its own.
struct UIFrame {
  Vector2 origin;
  Vector2 scale{1.0f, 1.0f};
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};
  // The rectangle in canvas units (lower-left corner, positive size).
  Rect CanvasRect() const;
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  // Anchors and pivot at one point of the parent, at `position` from it, `size` big.
  void Place(Vector2 anchor, Vector2 position, Vector2 size);
  void Place(Vector2 anchor, Vector2 pivotPoint, Vector2 position, Vector2 size);
  // Fills the parent, inset by the given margins.
  void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

  // The rectangle's size after layout, in its own (unscaled) units.
  Vector2 size() const;
  // The rectangle relative to its own pivot (Unity's rect), in its own units.
  Rect rect() const;
  // The layout frame on the canvas; the root canvas gives the screen's frame.
  UIFrame Frame() const;
  // A child's frame inside this parent frame.
  UIFrame ChildFrame(const UIFrame& parent) const;
  // Screen pixels (top-left origin, y down), as pointer events report them.
  Rect ScreenRect() const;
  // The rectangle in the parent's space (relative to the parent's pivot), ignoring scales.
  Rect RectInParent() const;
  RectTransform* parentRect() const;
  // The root canvas this object is drawn on, or null.
  Canvas* canvas() const;
};

}  // namespace engine
