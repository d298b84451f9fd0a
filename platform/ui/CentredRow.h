#pragma once
// Lines up the active children of its rectangle left to right, `spacing` apart, and centres the row,
// every frame after Update: a row whose parts come and go (an offer shown only while an ad is ready)
// stays centred. Children keep their own widths (a text's fitter may set them) and heights; they
// should be anchored at the middle of the parent.
#include "platform/core/Component.h"

namespace engine {

class CentredRow : public Component {
 public:
  float spacing = 20.0f;

  void Arrange();
  void LateUpdate() override { Arrange(); }
};

}  // namespace engine
