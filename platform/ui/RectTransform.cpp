/*
 * Computes UI layout on request from anchors, pivots and local transforms; no result is stored, so
 * a changed field takes effect at the next query. Frame climbs to the root and ChildFrame applies
 * one level on the way back down. The size and rectangle queries are built on these two.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

Rect UIFrame::CanvasRect() const {
  const float w = size.x * scale.x, h = size.y * scale.y;
  // A negative scale gives a negative extent, which the next lines turn round. Size 100, scale -1,
  // pivot 0.5 and origin 0 give x 50 and width -100, which becomes x -50 and width 100.
  Rect r{origin.x - pivot.x * w, origin.y - pivot.y * h, w, h};
  if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
  if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
  return r;
}

Vector2 RectTransform::anchoredPosition() const {
  return transform().localPosition.xy();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  transform().localPosition.x = p.x;
  transform().localPosition.y = p.y;
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
  Place(anchor, anchor, position, size);
}

void RectTransform::Place(Vector2 anchor, Vector2 pivotPoint, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  sizeDelta = size;
  SetAnchoredPosition(position);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  // The pivot is central, so uneven margins also shift the position. Left 10 and right 30 give
  // size -40 and x -10: in a parent 200 wide the child spans 10 to 170.
  sizeDelta = {-(left + right), -(bottom + top)};
  SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Climbs all the way up and keeps the last canvas found, so with nested canvases the outermost is
// returned.
Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

// Works from the parent's pivot, with parentMin as its lower-left corner. In a parent 400 wide
// with pivot 0.5, both anchors at 1 and position -20 give -200 + 400 - 20 = 180; at parent scale 2
// the child's origin lies 360 from the parent's.
UIFrame RectTransform::ChildFrame(const UIFrame& parent) const {
  const Vector2 parentMin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
  const Vector2 aMin = parentMin + Mul(anchorMin, parent.size);
  const Vector2 aMax = parentMin + Mul(anchorMax, parent.size);
  UIFrame f;
  f.size = (aMax - aMin) + sizeDelta;
  f.pivot = pivot;
  const Vector2 local = aMin + Mul(aMax - aMin, pivot) + anchoredPosition();
  f.origin = parent.origin + Mul(local, parent.scale);
  const Vector3 s = transform().localScale;
  f.scale = Mul(parent.scale, {s.x, s.y});
  return f;
}

UIFrame RectTransform::Frame() const {
  // A parent rectangle takes precedence over a canvas on this object, so a nested canvas is laid
  // out like any other child.
  if (RectTransform* parent = parentRect()) return ChildFrame(parent->Frame());
  if (Canvas* c = gameObject()->GetComponent<Canvas>()) return c->RootFrame();
  // A rectangle outside any canvas lays out inside an empty frame at the origin.
  return ChildFrame(UIFrame{});
}

Vector2 RectTransform::size() const {
  return Frame().size;
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::RectInParent() const {
  UIFrame parent;
  if (RectTransform* p = parentRect()) {
    const UIFrame pf = p->Frame();
    parent.size = pf.size;
    parent.pivot = pf.pivot;
  }
  UIFrame f = ChildFrame(parent);
  f.scale = {1.0f, 1.0f};
  return f.CanvasRect();
}

Rect RectTransform::ScreenRect() const {
  const Rect r = Frame().CanvasRect();
  Canvas* c = canvas();
  // Without a canvas there is no conversion to screen pixels, and canvas units are returned.
  return c ? c->CanvasToScreen(r) : r;
}

}  // namespace engine
