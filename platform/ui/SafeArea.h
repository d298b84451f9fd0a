#pragma once
// Keeps its rectangle inside the part of the screen that no notch or rounded corner covers:
// its anchors follow SafeArea::screenSafeArea (screen pixels; the whole window on a desktop).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class SafeArea : public Component {
 public:
  // Empty (zero size): the whole screen.
  static Rect screenSafeArea;

  void LateUpdate() override;
};

}  // namespace engine
