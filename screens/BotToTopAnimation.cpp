/*
 * Slides a panel up from below its resting place while a background fades in, and drops it away
 * while the background fades out. Resting position and opacity are read once, before the first
 * tween, and later runs are measured from them. The callback goes with the panel's tween, or runs
 * at once when there is no panel. The tweens ignore time scale, so a paused game does not hold
 * them.
 */
#include "screens/BotToTopAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace game {

using engine::Ease;
using engine::Tween;
using engine::UITween;

void BotToTopAnimation::CaptureOrigin() {
  // A second reading could catch the panel mid-tween and make that its resting place.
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
  if (engine::CanvasGroup* bg = Background.Get()) {
    Tween::Kill(bg->gameObject());
    bg->alpha = 0.0f;
    UITween::Fade(*bg, _originBGOpacity, _animationTime).SetUpdate(true);
  }
  engine::RectTransform* panel = Panel.Get();
  if (!panel) {
    if (callback) callback();
    return;
  }
  engine::Transform& t = panel->transform();
  Tween::Kill(panel->gameObject());
  // For a resting y of 200 this starts at -800, and OutBack overshoots 200 before settling.
  t.localPosition = _originPanelPosition - engine::Vector3{0.0f, 1000.0f, 0.0f};
  Tween::LocalMoveY(t, _originPanelPosition.y, _animationTime)
      .SetEase(Ease::OutBack)
      .SetUpdate(true)
      .OnComplete(std::move(callback));
}

void BotToTopAnimation::Hide(Callback callback) {
  CaptureOrigin();
  if (engine::CanvasGroup* bg = Background.Get()) {
    Tween::Kill(bg->gameObject());
    bg->alpha = _originBGOpacity;
    UITween::Fade(*bg, 0.0f, _animationTime).SetUpdate(true);
  }
  engine::RectTransform* panel = Panel.Get();
  if (!panel) {
    if (callback) callback();
    return;
  }
  engine::Transform& t = panel->transform();
  Tween::Kill(panel->gameObject());
  t.localPosition = _originPanelPosition;
  // Ends at -4800 for a resting y of 200.
  Tween::LocalMoveY(t, _originPanelPosition.y - 5000.0f, _animationTime)
      .SetEase(Ease::InSine)
      .SetUpdate(true)
      .OnComplete(std::move(callback));
}

}  // namespace game
