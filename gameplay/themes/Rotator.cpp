/*
 * Multiplies by the frame time, so the turning rate does not depend on the frame rate.
 */
#include "gameplay/themes/Rotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

void Rotator::Update() {
  if (speed != 0.0f) transform().localRotation += speed * engine::Time::deltaTime;
}

}  // namespace game
