#pragma once
// What the controller shows over a missed tile while a free revive is on offer (the continue
// screen's ring provides it; a play scene without one offers no free revive).
#include "platform/core/Component.h"

namespace game {

class TileData;

class FreeReviveOverlay : public engine::Component {
 public:
  virtual void UpdateTile(TileData* tileData) = 0;
};

}  // namespace game
