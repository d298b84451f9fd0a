#include "shell/navigation/SceneAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UITween.h"

namespace game {

// By value in the interface: an animation keeps the callback until it has finished.
void SceneAnimation::Show(Callback callback) {  // NOLINT(performance-unnecessary-value-param)
  if (callback) callback();
}

void SceneAnimation::Hide(Callback callback) {  // NOLINT(performance-unnecessary-value-param)
  if (callback) callback();
}

void SceneAnimation::FadeBackground(engine::CanvasGroup* background, float from, float to, float duration) {
  if (!background) return;
  engine::Tween::Kill(background->gameObject());
  background->alpha = from;
  engine::UITween::Fade(*background, to, duration).SetUpdate(true);
}

}  // namespace game
