/*
 * Announces the release first, then deactivates the tile's object.
 */
#include "gameplay/tiles/TileStart.h"

#include "platform/core/GameObject.h"

namespace game {

void TileStart::OnTileUp() {
  OnTileStartUp.Invoke();
  gameObject()->SetActive(false);
}

}  // namespace game
