#pragma once
// The start tile pressed by the run itself (no `--input` script): its middle, on the screen, pressed
// and released as a finger would.

namespace game {
class GamePlayCtrl;
class TileData;
}  // namespace game

namespace app {

void PressStartTile(const game::GamePlayCtrl& ctrl, const game::TileData& start);

}  // namespace app
