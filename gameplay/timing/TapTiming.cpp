/*
 * Measures a tap by the tile's distance from the music line, converted to time through the speed.
 * The static overloads read position, line, speed and offsets from the running game and pass them
 * to the plain versions.
 */
#include "gameplay/timing/TapTiming.h"

#include "gameplay/AlignCamera.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/score/GUIScore.h"
#include "gameplay/tiles/TileData.h"
#include "platform/core/GameObject.h"

namespace game {
namespace {

float LineY(const GamePlayCtrl& ctrl) {
  return ctrl.alignCamera->musicLine->position().y;
}

}  // namespace

float TapTiming::LateMs(float tileY, float lineY, float speed) {
  // A tile 0.5 below the line at speed 10 is 50 ms late; an audio offset of 20 leaves an error of
  // 30.
  return speed > 0.0f ? (lineY - tileY) / speed * 1000.0f : 0.0f;
}

float TapTiming::ErrorMs(float tileY, float lineY, float speed) const {
  return LateMs(tileY, lineY, speed) - static_cast<float>(offsets_.audioMs);
}

bool TapTiming::IsPerfect(float tileY, float lineY, float speed) const {
  // Shifts the tile instead of the line, so GUIScore's own rule applies unchanged.
  return GUIScore::IsPerfect(tileY + TimingOffsets::Distance(offsets_.audioMs, speed), lineY);
}

float TapTiming::ErrorMs(const GamePlayCtrl& ctrl, const TileData& tile) {
  return TapTiming(ctrl.timingOffsets)
      .ErrorMs(tile.transform().position().y, LineY(ctrl), ctrl.GetGameSpeed());
}

bool TapTiming::IsPerfect(const GamePlayCtrl& ctrl, const TileData& tile) {
  return TapTiming(ctrl.timingOffsets)
      .IsPerfect(tile.transform().position().y, LineY(ctrl), ctrl.GetGameSpeed());
}

}  // namespace game
