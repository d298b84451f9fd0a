/*
 * Lays out the playfield around the camera and turns background presses into lane hits.
 * AlignCameraWithRatio must run first: it stores the camera, without which presses are ignored,
 * and places the separators that LaneAt compares against. Presses arrive only between OnEnable and
 * OnDisable.
 */
#include "gameplay/AlignCamera.h"

#include <algorithm>

#include "gameplay/GamePlayConfig.h"
#include "platform/core/GameObject.h"
#include "platform/input/EventSystem.h"
#include "platform/render/Camera.h"

namespace game {

AlignCamera* AlignCamera::instance = nullptr;

void AlignCamera::Awake() {
  instance = this;
}

void AlignCamera::OnDestroy() {
  // If another instance has registered itself since, its pointer is kept.
  if (instance == this) instance = nullptr;
}

void AlignCamera::OnEnable() {
  background_ = engine::EventSystem::onBackgroundPointerDown.Subscribe(
      this, [this](engine::PointerEventData& e) { OnBackgroundDown(e.position); });
}

void AlignCamera::OnDisable() {
  background_.Reset();
}

void AlignCamera::AlignCameraWithRatio(engine::Camera* _cam) {
  cam = _cam;
  // The half width is a * s. With s = 10 and the aspect capped at 9/16 it is 5.625, so the edges
  // lie 11.25 apart and a lane is 2.8125 wide.
  const float a = std::min(cam->aspect(), GamePlayConfig::kMaxPlayfieldAspect);
  const float s = cam->orthographicSize;
  const engine::Vector3 c = cam->transform().position();
  left->SetPosition({c.x - a * s, 0.0f, 0.0f});
  right->SetPosition({c.x + a * s, 0.0f, 0.0f});
  top->SetPosition({0.0f, c.y + s, 0.0f});
  bottom->SetPosition({0.0f, c.y - s, 0.0f});
  const float leftX = left->position().x;
  linePadding = (right->position().x - leftX) * 0.25f;
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i]->SetPosition({leftX + linePadding * static_cast<float>(i + 1), 0.0f, 0.0f});
  // Cleared first, so aligning again does not append a second set of centres.
  lanes.clear();
  lanes.push_back(leftX + linePadding * 0.5f);
  for (engine::Transform* line : lines) lanes.push_back(line->position().x + linePadding * 0.5f);
}

int AlignCamera::LaneAt(float worldX) const {
  // Searches from the right and relies on lines being ordered left to right. An x exactly on a
  // separator belongs to the lane on its left.
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
    if (lines[i]->position().x < worldX) return i + 1;
  return 0;
}

void AlignCamera::OnBackgroundDown(engine::Vector2 screen) {
  if (!cam) return;
  const engine::Vector3 world = cam->ScreenToWorldPoint(engine::Vector3(screen));
  // Beside the playfield is no lane: a touch there is not a wrong tap.
  if (left && right && (world.x < left->position().x || world.x > right->position().x)) return;
  OnCameraHit.Invoke(LaneAt(world.x), world);
}

}  // namespace game
