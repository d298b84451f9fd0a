/*
 * Moves a content rectangle inside a view by drag, wheel, inertia or a direct call. Nearly all of
 * it rests on CalculateOffset, which tells how far a proposed position must be corrected for the
 * content to cover the view. A drag places the content from its starting point, while LateUpdate
 * measures the speed of that movement; after release LateUpdate uses the speed to glide on and to
 * spring back from the ends. Every move goes through SetContentPosition, which holds switched-off
 * axes still and raises onValueChanged.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Resistance past an end: the result grows ever more slowly and stays below viewSize, with the
// sign of the input. For 100 units in a view of 400: 100 * 0.55 / 400 = 0.1375, and (1 - 1/1.1375)
// * 400 is about 48.
float RubberDelta(float overStretching, float viewSize) {
  return (1.0f - 1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (Unity's SmoothDamp), for the elastic pull-back.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when this step reached or passed the target from either side; it then ends exactly there
  // with zero velocity instead of swinging back.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

// How far the content can scroll along one axis: its length beyond the view's (0 or less when it fits).
float ScrollRange(float viewMin, float viewMax, float contentMin, float contentMax) {
  return (contentMax - contentMin) - (viewMax - viewMin);
}

// Where the view stands along one axis of the content: 0 at the content's low end, 1 at its high end;
// content that fits reads 1 when the view starts past its low end, else 0.
float NormalizedAlong(float viewMin, float viewMax, float contentMin, float contentMax) {
  const float range = ScrollRange(viewMin, viewMax, contentMin, contentMax);
  if (range <= 0.0f) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / range;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

float ScrollRect::PixelsPerUnit() const {
  return Canvas::scaleFactor();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = View();
  const Rect r = v ? v->rect() : Rect{};
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// The content in the viewport's space (the content is the viewport's child).
ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content.Get();
  if (!c) return {};
  const Rect r = c->RectInParent();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  c.min = c.min + delta;
  c.max = c.max + delta;
  // Returns the correction for one axis, y pointing up. With a view from -400 to 0 and content
  // moved to -1050..-50, cmax is 50 below vmax, so the answer is +50, back up to the top edge.
  auto axis = [](float cmin, float cmax, float vmin, float vmax, bool topAligned) {
    const float csize = cmax - cmin, vsize = vmax - vmin;
    if (csize < vsize) return topAligned ? vmax - cmax : vmin - cmin;  // short content rests at its start
    if (cmin > vmin) return vmin - cmin;
    if (cmax < vmax) return vmax - cmax;
    return 0.0f;
  };
  if (horizontal) offset.x = axis(c.min.x, c.max.x, view.min.x, view.max.x, false);
  if (vertical) offset.y = axis(c.min.y, c.max.y, view.min.y, view.max.y, true);
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 old = c->anchoredPosition();
  if (!horizontal) position.x = old.x;
  if (!vertical) position.y = old.y;
  // An unchanged position raises no event, so listeners hear only of real moves.
  if (position == old) return;
  c->SetAnchoredPosition(position);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::PlaceContent(Vector2 position, bool& axisDraggable) {
  const bool wasDraggable = axisDraggable;
  // The reference is the member `horizontal` or `vertical` itself, which SetContentPosition reads.
  // Listeners of onValueChanged run before it is restored and see it switched on.
  axisDraggable = true;  // a list that switched off dragging can still be placed
  SetContentPosition(position);
  axisDraggable = wasDraggable;
}

float ScrollRect::verticalNormalizedPosition() const {
  const Bounds view = ViewBounds(), c = ContentBounds();
  return NormalizedAlong(view.min.y, view.max.y, c.min.y, c.max.y);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  RectTransform* ct = content.Get();
  if (!ct) return;
  const Bounds view = ViewBounds(), c = ContentBounds();
  // With a view from -400 to 0 and content from -1000 to 0 the range is 600; value 0.5 wants the
  // low end at -400 - 300 = -700, so the content moves up by 300.
  const float range = ScrollRange(view.min.y, view.max.y, c.min.y, c.max.y);
  Vector2 p = ct->anchoredPosition();
  if (range <= 0.0f)
    p.y += view.max.y - c.max.y;  // short content rests at the top
  else
    p.y += (view.min.y - value * range) - c.min.y;
  PlaceContent(p, vertical);
}

float ScrollRect::horizontalNormalizedPosition() const {
  const Bounds view = ViewBounds(), c = ContentBounds();
  return NormalizedAlong(view.min.x, view.max.x, c.min.x, c.max.x);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  RectTransform* ct = content.Get();
  if (!ct) return;
  const Bounds view = ViewBounds(), c = ContentBounds();
  const float range = ScrollRange(view.min.x, view.max.x, c.min.x, c.max.x);
  Vector2 p = ct->anchoredPosition();
  // A range below 0 counts as 0, so content that fits is placed at the left edge whatever the
  // value.
  p.x += (view.min.x - value * std::max(0.0f, range)) - c.min.x;
  PlaceContent(p, horizontal);
}

// A touch stops a gliding list even when no drag follows.
void ScrollRect::OnPointerDown(PointerEventData&) {
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content || (!horizontal && !vertical)) return;
  dragging_ = true;
  // OnDrag works from these two starting points rather than adding up steps, so the resistance at
  // the ends does not build up from event to event.
  pointerStart_ = e.position;
  contentStart_ = content->anchoredPosition();
  hasPrev_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  const float ppu = PixelsPerUnit();
  // Pixels become canvas units and y flips, as the pointer's y grows downwards: 30 pixels down at
  // scale 2 is -15 units.
  const Vector2 pointerDelta{(e.position.x - pointerStart_.x) / ppu, -(e.position.y - pointerStart_.y) / ppu};
  Vector2 position = contentStart_ + pointerDelta;
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position = position + offset;
  // The offset has already put the content back at its end; elastic movement gives part of the
  // overshoot back. A pull of 100 past the end of a 400 unit view shows as about 48.
  if (movementType == MovementType::Elastic) {
    const Bounds view = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.max.x - view.min.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.max.y - view.min.y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) return;
  // Wheel up (positive y) shows what is above: the content moves down.
  Vector2 delta{e.scrollDelta.x * scrollSensitivity, -e.scrollDelta.y * scrollSensitivity};
  // In a list that only scrolls vertically, a mainly sideways wheel movement scrolls it vertically
  // instead.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = -delta.x;
    delta.x = 0;
  }
  Vector2 position = content->anchoredPosition() + delta;
  if (movementType == MovementType::Clamped)
    position = position + CalculateOffset(position - content->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime;
  // The spring and the speed measurement below divide by dt.
  if (dt <= 0.0f) return;
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? position.x : position.y;
      float& v = axis == 0 ? velocity_.x : velocity_.y;
      const float off = axis == 0 ? offset.x : offset.y;
      if (movementType == MovementType::Elastic && off != 0.0f) {
        // The spring starts from the velocity the glide had, so running into an end passes
        // smoothly into the pull-back.
        p = SmoothDamp(p, p + off, v, elasticity, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is
        // about 367 after half a second and 135 after one.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
        p += v * dt;
      } else {
        v = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped)
      position = position + CalculateOffset(position - c->anchoredPosition());
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    const Vector2 p = c->anchoredPosition();
    // The first frame of a drag only records a position, because prevPosition_ may date from an
    // earlier drag. Later frames blend towards the measured speed, by 20% at dt 0.02, which evens
    // out jerks before the release.
    if (hasPrev_) {
      const Vector2 newVelocity = (p - prevPosition_) / dt;
      velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    prevPosition_ = p;
    hasPrev_ = true;
  }
}

// Without this, a list hidden in mid-drag or mid-glide would carry on when shown again.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

}  // namespace engine
