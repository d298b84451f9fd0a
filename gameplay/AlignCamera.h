#pragma once
// The playfield's geometry, taken from the camera at run start: the four edges, the three lane
// separators, the four lane centres and the lane width (a quarter of the playfield's width: the visible
// width, at most GamePlayConfig::kMaxPlayfieldAspect of the height, centred). top, bottom and musicLine are
// children of the camera, so they move with it. A touch on the background (one that hits no tile) is turned
// into its lane and world position and raised as OnCameraHit.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class AlignCamera : public engine::Component {
 public:
  static AlignCamera* instance;

  // Lane under the touch, touch position in the world.
  engine::Event<int, engine::Vector3> OnCameraHit;
  engine::Transform* top = nullptr;
  engine::Transform* bottom = nullptr;
  engine::Transform* left = nullptr;
  engine::Transform* right = nullptr;
  engine::Transform* musicLine = nullptr;
  std::vector<engine::Transform*> lines;  // the three lane separators
  std::vector<float> lanes;               // the four lane centre x values
  float linePadding = 0.0f;               // lane width
  engine::Camera* cam = nullptr;

  void AlignCameraWithRatio(engine::Camera* _cam);
  // The lane of a world x: how many separators lie left of it.
  int LaneAt(float worldX) const;
  // A press on the background at that screen point.
  void OnBackgroundDown(engine::Vector2 screen);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Subscription background_;
};

}  // namespace game
