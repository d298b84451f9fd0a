#pragma once
// Sizes its rectangle to the text on the same object after layout (a marquee needs the width of
// one copy of its title): the width, the height, or both follow the text's preferred size.
#include "platform/core/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
 public:
  bool fitWidth = true;
  bool fitHeight = false;

  // Fits now (it also fits every frame after Update).
  void Fit();
  void LateUpdate() override { Fit(); }
};

}  // namespace engine
