/*
 * Derives the graphic's tint from whether the widget may react and whether it is pressed. Pointer
 * handlers apply it at once; LateUpdate repeats it, so changes to `interactable` or an enclosing
 * group show too.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // Disabled wins over pressed when both hold.
  g->tint = !IsInteractable() ? disabledTint : pressed_ ? pressedTint : Color::White();
}

void Selectable::LateUpdate() {
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
  // A press that starts while switched off does not count, even if the widget is enabled before
  // release.
  pressed_ = IsInteractable();
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

}  // namespace engine
