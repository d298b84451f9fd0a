/*
 * Start keeps the resting x scale that Update multiplies by the cosine: after 0.9 s the angle is
 * 90 degrees and the width about zero, after 1.8 s the object is mirrored at full width.
 */
#include "gameplay/themes/Rotate.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

void Rotate::Start() {
  angle = {0.0f, 0.0f, transform().localRotation};
  baseScaleX_ = transform().localScale.x;
}

void Rotate::Update() {
  angle.y += kDegreesPerSecond * engine::Time::deltaTime;
  transform().localRotation = angle.z;
  transform().localScale.x = baseScaleX_ * std::cos(angle.y * engine::mathf::kPi / 180.0f);
}

}  // namespace game
