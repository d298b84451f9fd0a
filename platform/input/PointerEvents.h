#pragma once
// What a pointer event carries and the handler interfaces that components implement to receive
// pointer events (a component derives from Component and from the handlers it wants). Raycasters
// answer "which object is under this screen point"; the event system asks them by priority.
#include "platform/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;  // mouse 0, touches 1.., keyboard lanes 100 + lane
  Vector2 position;   // screen pixels, top-left origin, y down (same as Camera/Screen)
  Vector2 pressPosition;
  Vector2 delta;
  Vector2 scrollDelta;
  GameObject* pointerPress = nullptr;  // object that got the down
  GameObject* pointerEnter = nullptr;  // object currently under the pointer
  bool dragging = false;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A finger sliding onto the object.
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Down and up on the same object.
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

// Finds the topmost object under a screen point. Higher priority is asked first (UI 100, world 0).
class Raycaster {
 public:
  virtual ~Raycaster() = default;
  virtual int priority() const = 0;
  virtual GameObject* Raycast(Vector2 screen) = 0;
};

}  // namespace engine
