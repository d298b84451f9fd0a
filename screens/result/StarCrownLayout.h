#pragma once
// The result screen's rating row: up to three stars, or for 4 to 6 the crown row with 1 to 3 lit.
#include "platform/core/Component.h"

namespace game {

class StarCrowState;

class StarCrownLayout : public engine::Component {
 public:
  StarCrowState* starBar = nullptr;
  StarCrowState* crownBar = nullptr;

  void ShowStar(int star);
  void HideStarBar();
};

}  // namespace game
