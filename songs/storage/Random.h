#pragma once
// Lane choices of the play scene, drawn from the engine's seedable random source.
#include "platform/core/Component.h"

namespace game {

class Random : public engine::Component {
 public:
  float tickVariable = 1.125f;

  // lanea or laneb, with equal chance.
  int GetRandomLane(int lanea, int laneb) const;
  // The lane on the other half of the four: 0 -> 2, 1 -> 3, 2 -> 0, 3 -> 1.
  int GetDualTileLane(int lane) const { return lane < 2 ? lane + 2 : lane - 2; }
};

}  // namespace game
