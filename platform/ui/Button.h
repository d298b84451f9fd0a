#pragma once
// A pressable widget: onClick runs when a pointer goes down and up on it while it may react.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  // Clicks it as a finger would (when it may react); for scripted input and tests.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
