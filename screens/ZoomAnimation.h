#pragma once
// Grows the panel from nothing while it and the background fade in; leaves by shrinking and
// fading out. On unscaled time, so it plays while the game is paused.
#include "platform/core/Object.h"
#include "screens/SceneAnimation.h"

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
  bool captured_ = false;
  float _originBGOpacity = 1.0f;
  float _originPanelOpacity = 1.0f;
};

}  // namespace game
