#pragma once
// Clips everything below its object to its rectangle (touches outside it miss the children too).
// The object's own graphic still draws unless showMaskGraphic is off.
#include "platform/core/Component.h"

namespace engine {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

}  // namespace engine
