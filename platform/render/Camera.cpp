/*
 * Converts between screen pixels and world units through the rectangle from ViewRect, and picks
 * the main camera. One chosen with SetMain wins while it is active and enabled; otherwise the
 * first usable one in order of enabling is taken.
 */
#include "platform/render/Camera.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace engine {
namespace {

std::vector<Ref<Camera>>& Enabled() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
Ref<Camera>& Chosen() {
  static Ref<Camera> chosen;
  return chosen;
}

}  // namespace

Camera* Camera::main() {
  if (Camera* c = Chosen().Get(); c && c->isActiveAndEnabled()) return c;
  for (auto& ref : Enabled())
    if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::SetMain(Camera* camera) {
  Chosen() = Ref<Camera>(camera);
}

void Camera::OnEnable() {
  Enabled().emplace_back(this);
}

void Camera::OnDisable() {
  // Also drops references whose camera no longer exists.
  std::erase_if(Enabled(), [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

float Camera::aspect() const {
  return Screen::aspect();
}

Rect Camera::ViewRect() const {
  const Vector3 p = transform().position();
  const float halfW = orthographicSize * aspect();
  // At the origin with size 5 and aspect 2 this is {-10, -5, 20, 10}.
  return {p.x - halfW, p.y - orthographicSize, halfW * 2.0f, orthographicSize * 2.0f};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Rect view = ViewRect();
  const float u = Screen::width > 0 ? screen.x / static_cast<float>(Screen::width) : 0.0f;
  const float v = Screen::height > 0 ? screen.y / static_cast<float>(Screen::height) : 0.0f;
  // Screen y runs down and world y up, hence 1 - v: with that view, pixel (0, 0) maps to (-10, 5).
  return {view.x + u * view.width, view.y + (1.0f - v) * view.height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Rect view = ViewRect();
  const float u = view.width > 0 ? (world.x - view.x) / view.width : 0.0f;
  const float v = view.height > 0 ? (world.y - view.y) / view.height : 0.0f;
  return {u * static_cast<float>(Screen::width), (1.0f - v) * static_cast<float>(Screen::height), world.z};
}

}  // namespace engine
