#pragma once
// A theme whose first star and first crown switch on an effect.
#include "gameplay/themes/GamePlayThemes.h"

namespace engine {
class GameObject;
}

namespace game {

class RainTheme : public GamePlayThemes {
 public:
  engine::GameObject* effectStar1 = nullptr;
  engine::GameObject* effectCrown1 = nullptr;

  void OnStarChange(int star) override;
};

}  // namespace game
