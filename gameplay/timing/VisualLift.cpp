/*
 * Turns the visual delay into a distance at the current speed and remembers it, so that
 * SongPosition can undo exactly what the last Apply added.
 */
#include "gameplay/timing/VisualLift.h"

#include "gameplay/PlayScene.h"
#include "gameplay/timing/TimingOffsets.h"
#include "platform/core/Transform.h"

namespace game {

void VisualLift::Apply(engine::Transform& camera, engine::Transform& musicLine, engine::Vector3 songPosition,
                       float speed) {
  // 50 ms at 10 units per second lift by 0.5.
  lift_ = TimingOffsets::Distance(visualMs_, speed);
  camera.SetPosition({songPosition.x, songPosition.y + lift_, songPosition.z});
  musicLine.localPosition.y = PlayScene::kMusicLineFromCamera - lift_;
}

engine::Vector3 VisualLift::SongPosition(const engine::Transform& camera) const {
  engine::Vector3 p = camera.position();
  p.y -= lift_;
  return p;
}

}  // namespace game
