#pragma once
// When a tap lands against its tile's due time: the moment the tile's bottom edge reaches the music
// line, moved by the audio offset. Every judgement of a tap (perfect or not, its error) goes through
// here, so the score, the hit errors and the run report agree.
#include "gameplay/timing/TimingOffsets.h"

namespace game {

class GamePlayCtrl;
class TileData;

class TapTiming {
 public:
  // Milliseconds from the moment a tile whose bottom edge is at tileY reached the line at lineY,
  // moving at `speed` world units per second (negative: early); 0 when nothing moves.
  static float LateMs(float tileY, float lineY, float speed);

  explicit TapTiming(TimingOffsets offsets) : offsets_(offsets) {}

  // The tap's error: LateMs less the audio offset.
  float ErrorMs(float tileY, float lineY, float speed) const;
  // The perfect rule taken at the moved due time: the tile is judged where it stood audioMs earlier.
  bool IsPerfect(float tileY, float lineY, float speed) const;

  // The same for a tap on `tile` now, in the run `ctrl` plays.
  static float ErrorMs(const GamePlayCtrl& ctrl, const TileData& tile);
  static bool IsPerfect(const GamePlayCtrl& ctrl, const TileData& tile);

 private:
  TimingOffsets offsets_;
};

}  // namespace game
