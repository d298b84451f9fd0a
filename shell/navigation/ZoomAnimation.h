#pragma once
// Grows the panel from nothing while it and the background fade in; leaves by shrinking and
// fading out. On unscaled time, so it plays while the game is paused.
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "shell/navigation/SceneAnimation.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace game {

class ZoomAnimation : public SceneAnimation {
 public:
  engine::Ref<engine::CanvasGroup> Background;
  engine::Ref<engine::CanvasGroup> Panel;
  float _animationTime = 0.25f;

  void Start() override;
  void Show(Callback callback) override;
  void Hide(Callback callback) override;

 private:
  void CaptureOrigin();
  // Scales the panel from `fromScale` to `toScale` while fading it from `fromAlpha` to `toAlpha`,
  // then calls `callback`; at once without a panel.
  void Zoom(float fromScale, float toScale, engine::Ease ease, float fromAlpha, float toAlpha,
            Callback callback);
  bool captured_ = false;
  float _originBGOpacity = 1.0f;
  float _originPanelOpacity = 1.0f;
};

}  // namespace game
