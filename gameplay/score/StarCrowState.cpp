/*
 * Plays a row's activations with a growing delay, keeping the pending calls so a later count can
 * cancel them.
 */
#include "gameplay/score/StarCrowState.h"

#include "platform/core/GameObject.h"
#include "platform/ui/AnimationPlayer.h"

namespace game {

void StarCrowState::ShowState(int _count) {
  // Without this, a star from an earlier, higher count could still light up afterwards.
  for (auto& pending : activeStars) pending.Kill();
  activeStars.clear();
  for (int i = 0; i < static_cast<int>(animators.size()); ++i) {
    engine::AnimationPlayer* animator = animators[i];
    if (i < _count) {
      // With _count 3 the calls come at 0.25, 0.5 and 0.75 s.
      activeStars.push_back(engine::Tween::DelayedCall(static_cast<float>(i + 1) * kStagger, [animator] {
                              animator->Play("ActiveStar");
                            }).SetTarget(animator->gameObject()));
    } else {
      animator->Play("InActiveStar");
    }
  }
}

}  // namespace game
