#pragma once
// The calibration's tap area: a press counts as a tap at once (the finger's moment, not its release).
// A click with no press before it (an input script's click by path) counts too, so a press and the
// click that ends it count once.
#include <functional>

#include "platform/core/Component.h"
#include "platform/input/PointerEvents.h"

namespace game {

class CalibrationTapPad : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerClickHandler {
 public:
  std::function<void()> onTap;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 private:
  bool pressed_ = false;
};

}  // namespace game
