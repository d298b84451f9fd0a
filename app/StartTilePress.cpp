/*
 * Converts the start tile's world position to a screen point and sends a press and a release there
 * within one call, under the same pointer id.
 */
#include "app/StartTilePress.h"

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/tiles/TileData.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace app {

void PressStartTile(const game::GamePlayCtrl& ctrl, const game::TileData& start) {
  // The position is the tile's bottom edge, hence the half tile added below.
  const engine::Vector3 p = start.transform().position();
  const engine::Vector2 screen =
      ctrl.gameCamera->WorldToScreenPoint({p.x, p.y + ctrl.tilePerPixel * 0.5f, 0.0f}).xy();
  engine::InputSystem::PointerDown(1, screen);
  engine::InputSystem::PointerUp(1, screen);
}

}  // namespace app
