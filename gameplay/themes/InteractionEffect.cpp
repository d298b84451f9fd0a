/*
 * Keeps at most one scale tween on the control: press and release both kill the running one before
 * starting theirs, so two never pull at the same scale.
 */
#include "gameplay/themes/InteractionEffect.h"

#include "platform/core/GameObject.h"

namespace game {

void InteractionEffect::Awake() {
  originScale = transform().localScale;
}

// An object disabled in mid-press comes back at its resting scale and unpressed.
void InteractionEffect::OnEnable() {
  transform().localScale = originScale;
  currentTween.Kill();
  doingEffect = false;
}

void InteractionEffect::OnPointerDown(engine::PointerEventData&) {
  if (effectType != Type::Scale) return;
  doingEffect = true;
  currentTween.Kill();
  currentTween = engine::Tween::Scale(transform(), targetScale, duration);
}

void InteractionEffect::OnPointerUp(engine::PointerEventData&) {
  Release();
}

void InteractionEffect::OnPointerExit(engine::PointerEventData&) {
  Release();
}

void InteractionEffect::Release() {
  // Lifting the pointer and then leaving the control calls this twice; doingEffect lets only the
  // first call start the return.
  if (!doingEffect || effectType != Type::Scale) return;
  currentTween.Kill();
  currentTween = engine::Tween::Scale(transform(), originScale, duration);
  doingEffect = false;
}

}  // namespace game
