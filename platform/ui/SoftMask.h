#pragma once
// A mask with faded edges: children are clipped to the rectangle and fade out over the given
// distances (canvas units) towards its edges, e.g. a list whose rows fade under the top bar.
#include "platform/core/Component.h"

namespace engine {

class SoftMask : public Component {
 public:
  float fadeLeft = 0.0f;
  float fadeRight = 0.0f;
  float fadeTop = 40.0f;
  float fadeBottom = 40.0f;
};

}  // namespace engine
