/*
 * Carries a press over in pressed_, so the next click clears the flag and does not call onTap.
 */
#include "screens/calibration/CalibrationTapPad.h"

namespace game {

void CalibrationTapPad::OnPointerDown(engine::PointerEventData&) {
  pressed_ = true;
  if (onTap) onTap();
}

void CalibrationTapPad::OnPointerClick(engine::PointerEventData&) {
  if (pressed_) {
    pressed_ = false;
    return;
  }
  if (onTap) onTap();
}

}  // namespace game
