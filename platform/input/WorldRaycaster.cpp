/*
 * Maps the screen point into the world through the main camera and picks the active collider of
 * highest order that contains it; without a camera or a hit the result is null.
 */
#include "platform/input/WorldRaycaster.h"

#include "platform/core/GameObject.h"
#include "platform/input/Collider2D.h"
#include "platform/render/Camera.h"

namespace engine {

GameObject* WorldRaycaster::Raycast(Vector2 screen) {
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Vector2 world = camera->ScreenToWorldPoint(Vector3(screen)).xy();
  Collider2D* best = nullptr;
  // Later-enabled colliders win ties, so the list is walked from its end.
  const auto& colliders = Collider2D::Enabled();
  for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
    Collider2D* c = *it;
    if (!c->isActiveAndEnabled() || !c->OverlapPoint(world)) continue;
    // Strictly greater: on equal order the first one met stays, so >= would hand ties to the
    // earliest enabled.
    if (!best || c->order > best->order) best = c;
  }
  return best ? best->gameObject() : nullptr;
}

}  // namespace engine
