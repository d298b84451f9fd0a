/*
 * Entry and exit are one zoom with its ends swapped, run between zero and the layout's alphas,
 * which are captured before the first fade changes them.
 */
#include "shell/navigation/ZoomAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UITween.h"

namespace game {

using engine::Ease;
using engine::Tween;
using engine::UITween;

void ZoomAnimation::CaptureOrigin() {
  // A second capture could read a faded value, such as 0 after Hide(), and later entries would
  // then fade to nothing.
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
  FadeBackground(Background.Get(), 0.0f, _originBGOpacity, _animationTime);
  Zoom(0.0f, 1.0f, Ease::OutBack, 0.0f, _originPanelOpacity, std::move(callback));
}

void ZoomAnimation::Hide(Callback callback) {
  CaptureOrigin();
  FadeBackground(Background.Get(), _originBGOpacity, 0.0f, _animationTime);
  Zoom(1.0f, 0.0f, Ease::InBack, _originPanelOpacity, 0.0f, std::move(callback));
}

void ZoomAnimation::Zoom(float fromScale, float toScale, Ease ease, float fromAlpha, float toAlpha,
                         Callback callback) {
  engine::CanvasGroup* panel = Panel.Get();
  if (!panel) {
    if (callback) callback();
    return;
  }
  // Ends a zoom still running, which would otherwise go on changing the same scale and alpha.
  Tween::Kill(panel->gameObject());
  panel->transform().localScale = {fromScale, fromScale, 1.0f};
  Tween::Scale(panel->transform(), engine::Vector3{toScale, toScale, 1.0f}, 0.8f * _animationTime)
      .SetEase(ease)
      .SetUpdate(true);
  panel->alpha = fromAlpha;
  // By default the scale takes 0.8 * 0.25 = 0.2 s and the fade 0.25 s, so the callback waits on
  // the longer one.
  UITween::Fade(*panel, toAlpha, _animationTime).SetUpdate(true).OnComplete(std::move(callback));
}

}  // namespace game
