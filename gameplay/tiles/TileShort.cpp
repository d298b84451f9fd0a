/*
 * Finishes within the tap itself, so OnTileTapped is raised before OnTileFinished.
 */
#include "gameplay/tiles/TileShort.h"

namespace game {

void TileShort::OnTileTap(engine::Vector3 eventData) {
  TileData::OnTileTap(eventData);
  OnTileFinish();
}

}  // namespace game
