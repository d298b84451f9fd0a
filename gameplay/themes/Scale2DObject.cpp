/*
 * Scales once, at start, so a later change of screen size leaves the object as it is.
 */
#include "gameplay/themes/Scale2DObject.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace game {

// The casts come before the division to keep the fraction: 1080 x 1920 gives 0.5625 / 0.4864865,
// about 1.156.
float Scale2DObject::Factor(int screenWidth, int screenHeight) const {
  return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) / scaleBase;
}

void Scale2DObject::Start() {
  transform().localScale = transform().localScale * Factor(engine::Screen::width, engine::Screen::height);
}

}  // namespace game
