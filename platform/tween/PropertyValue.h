#pragma once
// A property read through a getter and written through a setter, blended from its value at the
// tween's start to a fixed end.
#include <utility>

#include "platform/tween/TweenValue.h"

namespace engine {

template <class T, class Getter, class Setter>
class PropertyValue final : public TweenValue {
 public:
  PropertyValue(Getter getter, Setter setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  void Begin() override { start_ = getter_(); }
  void Apply(float p) override { setter_(Interpolate(start_, end_, p)); }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
};

}  // namespace engine
