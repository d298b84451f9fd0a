/*
 * Sends pointer clicks and scripted presses through one check before onClick.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

}  // namespace engine
