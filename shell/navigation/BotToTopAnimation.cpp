/*
 * Slides a panel up into place while its background fades in, and down again while it fades out,
 * both from a rest position and opacity captured once.
 */
#include "shell/navigation/BotToTopAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace game {

using engine::Ease;
using engine::Tween;

void BotToTopAnimation::CaptureOrigin() {
  // A later reading could catch the panel in mid-slide and take that as its rest position.
  if (captured_) return;
  captured_ = true;
  if (engine::CanvasGroup* bg = Background.Get()) _originBGOpacity = bg->alpha;
  if (engine::RectTransform* panel = Panel.Get()) _originPanelPosition = panel->transform().localPosition;
}

void BotToTopAnimation::Start() {
  CaptureOrigin();
}

void BotToTopAnimation::Show(Callback callback) {
  CaptureOrigin();
  FadeBackground(Background.Get(), 0.0f, _originBGOpacity, _animationTime);
  Slide(_originPanelPosition.y - 1000.0f, _originPanelPosition.y, Ease::OutBack, std::move(callback));
}

void BotToTopAnimation::Hide(Callback callback) {
  CaptureOrigin();
  FadeBackground(Background.Get(), _originBGOpacity, 0.0f, _animationTime);
  Slide(_originPanelPosition.y, _originPanelPosition.y - 5000.0f, Ease::InSine, std::move(callback));
}

void BotToTopAnimation::Slide(float fromY, float toY, Ease ease, Callback callback) {
  engine::RectTransform* panel = Panel.Get();
  if (!panel) {
    // With no panel to move, the callback still runs, at once, so the caller is not left waiting.
    if (callback) callback();
    return;
  }
  engine::Transform& t = panel->transform();
  // Ends a slide still running on this panel, so that two tweens do not both drive its height.
  Tween::Kill(panel->gameObject());
  t.localPosition = {_originPanelPosition.x, fromY, _originPanelPosition.z};
  Tween::LocalMoveY(t, toY, _animationTime).SetEase(ease).SetUpdate(true).OnComplete(std::move(callback));
}

}  // namespace game
