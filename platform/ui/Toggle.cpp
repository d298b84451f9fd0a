/*
 * Keeps an on/off value and switches two optional objects to match it.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  // Setting the current value again notifies nobody, so listeners may call back with it.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (GameObject* c = checkmark.Get()) c->SetActive(isOn_);
  if (GameObject* o = offGraphic.Get()) o->SetActive(!isOn_);
}

void Toggle::OnEnable() {
  ShowState();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
