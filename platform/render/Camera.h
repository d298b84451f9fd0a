#pragma once
// An orthographic camera looking down the z axis. World units have y upwards; the camera shows
// orthographicSize world units above and below its position, and aspect x that to each side.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half of the visible height, in world units
  Color backgroundColor = Color::Black();

  // The camera tagged as the main one: the first enabled camera, unless one was set.
  static Camera* main();
  static void SetMain(Camera* camera);

  // Width over height of what the camera shows (the screen's).
  float aspect() const;
  // Screen pixels (top-left origin, y down) to world; z of the result is the input's z.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The visible world rectangle (lower-left corner and size).
  Rect ViewRect() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
