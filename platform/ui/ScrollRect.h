#pragma once
// A scroll area: drag the content inside the viewport, with inertia after release and elastic
// ends that pull back (Unity's constants: deceleration 0.135 per second, elasticity 0.1 s).
// The content's rectangle is laid out by the caller (lists usually anchor it to the top).
// Positions are normalised 0..1: vertically 0 at the bottom end, 1 at the top.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rectangle
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 60.0f;  // canvas units per wheel step
  UIEvent<Vector2> onValueChanged;  // the normalised position, whenever the content moved

  Vector2 velocity() const { return velocity_; }  // canvas units per second
  void SetVelocity(Vector2 v) { velocity_ = v; }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  struct Bounds {
    Vector2 min, max;
  };
  RectTransform* View() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content must move to cover the view again (0 when it does).
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  // SetContentPosition along an axis (`horizontal` or `vertical`) even while its dragging is off.
  void PlaceContent(Vector2 position, bool& axisDraggable);
  float PixelsPerUnit() const;

  Vector2 velocity_;
  Vector2 pointerStart_, contentStart_;
  Vector2 prevPosition_;
  bool dragging_ = false;
  bool hasPrev_ = false;
};

}  // namespace engine
