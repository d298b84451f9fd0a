#pragma once
// A horizontal slider: a press or a drag anywhere on its track sets the value under the pointer,
// snapped to `step`; the fill shows where the value stands between the ends.
#include <functional>

#include "platform/core/Component.h"
#include "platform/input/PointerEvents.h"

namespace engine {
class Image;
}

namespace game {

class ValueSlider : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float step = 0.01f;
  engine::Image* fill = nullptr;  // a horizontally filled image over the track
  std::function<void(float)> onValueChanged;

  float value() const { return value_; }
  // Clamps and snaps `v`; raises onValueChanged when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

 private:
  float Snapped(float v) const;
  void SetFromScreen(float x);
  void ShowFill();

  float value_ = 0.0f;
};

}  // namespace game
