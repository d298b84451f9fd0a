#pragma once
// A tile of up to 1.125 tiles of ticks: a tap finishes it at once.
#include "gameplay/tiles/TileData.h"

namespace game {

class TileShort : public TileData {
 public:
  void OnTileTap(engine::Vector3 eventData) override;
};

}  // namespace game
