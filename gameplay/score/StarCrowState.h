#pragma once
// A row of star or crown animations (the result screen): the first _count play "ActiveStar" one after
// another, 0.25 s apart; the rest play "InActiveStar" at once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace engine {
class AnimationPlayer;
}

namespace game {

class StarCrowState : public engine::Component {
 public:
  static constexpr float kStagger = 0.25f;

  std::vector<engine::AnimationPlayer*> animators;
  std::vector<engine::Tween> activeStars;  // the pending delayed activations

  void ShowState(int _count);
};

}  // namespace game
