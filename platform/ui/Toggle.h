#pragma once
// An on/off switch: a click flips it; `checkmark` is shown while on and `offGraphic` while off.
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class GameObject;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<GameObject> checkmark;
  Ref<GameObject> offGraphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // Sets the value and its look without running onValueChanged (a screen restoring a setting).
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ShowState();
  bool isOn_ = false;
};

}  // namespace engine
