#pragma once
// Turns pointer input into events on scene objects. Each pointer (mouse 0, touches 1.., keyboard
// lanes 100 + lane) is tracked from down to up:
//   down   to the object under it (the nearest object up its hierarchy with a down handler); a press
//          that hits nothing goes to onBackgroundPointerDown. A press sends no enter to what it lands on.
//   enter  / exit when a held pointer comes onto another object: a finger sliding, or the world
//          scrolling under a finger that stands still (RefreshHeldPointers, every frame)
//   up     to the object that got the down; click when it is released over that same object
//   drag   begin, drag, end once a held pointer has moved kDragThreshold pixels
// Raycasters are asked in descending priority (UI 100, then the built-in world raycaster at 0).
#include "platform/core/Event.h"
#include "platform/input/PointerEvents.h"

namespace engine {

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10.0f;  // pixels a press moves before it is a drag

  static void AddRaycaster(Raycaster* raycaster);
  static void RemoveRaycaster(Raycaster* raycaster);
  // The top-most object under a screen point, or null.
  static GameObject* Raycast(Vector2 screen);

  static void PointerDown(int pointerId, Vector2 screen);
  static void PointerMove(int pointerId, Vector2 screen);
  static void PointerUp(int pointerId, Vector2 screen);
  static void Scroll(Vector2 screen, Vector2 delta);
  // A click on that object without a press (scripted clicks on UI paths); false when nothing takes it.
  static bool Click(GameObject* target);
  // Hit-tests every held pointer again, so objects moving under a still finger get enter and exit.
  static void RefreshHeldPointers();

  static bool IsPointerDown(int pointerId);
  static int HeldPointerCount();

  // Touches that hit nothing.
  static Event<PointerEventData&> onBackgroundPointerDown;

  // Forgets every pointer and raycaster except the world one (tests, a new run).
  static void Reset();
};

}  // namespace engine
