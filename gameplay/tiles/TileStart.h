#pragma once
// The tile that starts a run: it has no hit test, and releasing it raises OnTileStartUp and hides it.
#include "gameplay/tiles/TileData.h"

namespace game {

class TileStart : public TileData {
 public:
  void OnTileUp() override;
};

}  // namespace game
