/*
 * Scales a popup's panel between nothing and full size while panel and background fade, using
 * opacities read once by CaptureOrigin. Show and Hide first stop running tweens and set their own
 * starting values, so either can interrupt the other. The callback follows the panel's fade, or
 * runs at once without a panel.
 */
#include "screens/ZoomAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UITween.h"

namespace game {

using engine::Ease;
using engine::Tween;
using engine::UITween;

void ZoomAnimation::CaptureOrigin() {
  // Reading again during a fade would store a half-faded opacity as the target.
  if (captured_) return;
  captured_ = true;
  if (engine::CanvasGroup* bg = Background.Get()) _originBGOpacity = bg->alpha;
  if (engine::CanvasGroup* panel = Panel.Get()) _originPanelOpacity = panel->alpha;
}

void ZoomAnimation::Start() {
  CaptureOrigin();
}

void ZoomAnimation::Show(Callback callback) {
  CaptureOrigin();
  if (engine::CanvasGroup* bg = Background.Get()) {
    Tween::Kill(bg->gameObject());
    bg->alpha = 0.0f;
    UITween::Fade(*bg, _originBGOpacity, _animationTime).SetUpdate(true);
  }
  engine::CanvasGroup* panel = Panel.Get();
  if (!panel) {
    if (callback) callback();
    return;
  }
  Tween::Kill(panel->gameObject());
  panel->transform().localScale = {0.0f, 0.0f, 1.0f};
  // At the default 0.25 s the scale takes 0.2 s, so the longer fade below carries the callback.
  Tween::Scale(panel->transform(), engine::Vector3{1.0f, 1.0f, 1.0f}, 0.8f * _animationTime)
      .SetEase(Ease::OutBack)
      .SetUpdate(true);
  panel->alpha = 0.0f;
  UITween::Fade(*panel, _originPanelOpacity, _animationTime).SetUpdate(true).OnComplete(std::move(callback));
}

void ZoomAnimation::Hide(Callback callback) {
  CaptureOrigin();
  if (engine::CanvasGroup* bg = Background.Get()) {
    Tween::Kill(bg->gameObject());
    bg->alpha = _originBGOpacity;
    UITween::Fade(*bg, 0.0f, _animationTime).SetUpdate(true);
  }
  engine::CanvasGroup* panel = Panel.Get();
  if (!panel) {
    if (callback) callback();
    return;
  }
  // Has to come before both tweens below, since they run on this same object.
  Tween::Kill(panel->gameObject());
  panel->transform().localScale = {1.0f, 1.0f, 1.0f};
  Tween::Scale(panel->transform(), engine::Vector3{0.0f, 0.0f, 1.0f}, 0.8f * _animationTime)
      .SetEase(Ease::InBack)
      .SetUpdate(true);
  panel->alpha = _originPanelOpacity;
  UITween::Fade(*panel, 0.0f, _animationTime).SetUpdate(true).OnComplete(std::move(callback));
}

}  // namespace game
