#pragma once
// Spins its object about its y axis at 100 degrees per second. The engine's transforms turn about the
// view axis only, so the y angle is kept here and shown as the width it gives the object (cos y).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;
  engine::Vector3 angle;  // Euler angles, degrees

  void Start() override;
  void Update() override;

 private:
  float baseScaleX_ = 1.0f;
};

}  // namespace game
