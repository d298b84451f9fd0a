#pragma once
// Slides the panel up from 1000 units below while the background fades in; leaves by dropping it
// 5000 units. On unscaled time, so it plays while the game is paused.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "shell/navigation/SceneAnimation.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class BotToTopAnimation : public SceneAnimation {
 public:
  engine::Ref<engine::CanvasGroup> Background;
  engine::Ref<engine::RectTransform> Panel;
  float _animationTime = 0.5f;

  void Start() override;
  void Show(Callback callback) override;
  void Hide(Callback callback) override;

 private:
  // The background's alpha and the panel's local position as the layout made them.
  void CaptureOrigin();
  // Moves the panel from `fromY` to `toY` (local units), then calls `callback`; at once without a panel.
  void Slide(float fromY, float toY, engine::Ease ease, Callback callback);
  bool captured_ = false;
  float _originBGOpacity = 1.0f;
  engine::Vector3 _originPanelPosition;
};

}  // namespace game
