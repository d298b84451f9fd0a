/*
 * Maps a pointer's x to a share of the track, then to a value that is clamped, snapped, stored and
 * drawn as the fill. Press and drag share this path, and SetValue alone raises onValueChanged.
 */
#include "screens/audiotest/ValueSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

float ValueSlider::Snapped(float v) const {
  v = std::clamp(v, minValue, maxValue);
  // Steps count from minValue: from 0.1 with step 0.25, 0.5 is 1.6 steps up, rounds to 2 and gives
  // 0.6. The second clamp catches a last step beyond maxValue.
  if (step > 0.0f) v = std::clamp(minValue + std::round((v - minValue) / step) * step, minValue, maxValue);
  return v;
}

void ValueSlider::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  // Compares snapped values, so a drag within one step stays silent.
  if (value_ != before && onValueChanged) onValueChanged(value_);
}

void ValueSlider::SetValueWithoutNotify(float v) {
  value_ = Snapped(v);
  ShowFill();
}

void ValueSlider::ShowFill() {
  if (fill && maxValue > minValue) fill->fillAmount = (value_ - minValue) / (maxValue - minValue);
}

void ValueSlider::SetFromScreen(float x) {
  const auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Rect screen = rect->ScreenRect();
  if (screen.width <= 0.0f) return;
  const float share = std::clamp((x - screen.x) / screen.width, 0.0f, 1.0f);
  SetValue(minValue + share * (maxValue - minValue));
}

void ValueSlider::OnPointerDown(engine::PointerEventData& e) {
  SetFromScreen(e.position.x);
}

void ValueSlider::OnDrag(engine::PointerEventData& e) {
  SetFromScreen(e.position.x);
}

}  // namespace game
