#pragma once
// Draws the tiles visualMs further on than their song time puts them, for a display that shows late:
// the camera stands that much higher while the music line (the judgement's reference, a child of the
// camera) is lowered in it by as much, so the line keeps its place in the world and every tap is
// judged where the tile's song time puts it. The lift follows the speed (parts, laps), so it is always
// visualMs of travel. At 0 the camera stands exactly at its song position.
#include "platform/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

class VisualLift {
 public:
  VisualLift() = default;
  explicit VisualLift(int visualMs) : visualMs_(visualMs) {}

  // Sets the camera at songPosition plus the lift at `speed` (world units per second).
  void Apply(engine::Transform& camera, engine::Transform& musicLine, engine::Vector3 songPosition,
             float speed);
  // Where the camera stands less the lift applied last: the position the song's time gives it.
  engine::Vector3 SongPosition(const engine::Transform& camera) const;
  float Lift() const { return lift_; }

 private:
  int visualMs_ = 0;
  float lift_ = 0.0f;
};

}  // namespace game
