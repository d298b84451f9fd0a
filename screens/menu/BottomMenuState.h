#pragma once
// One look of a bottom-bar button: the label's (and optionally the icon's) colour and the icon.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace game {

struct BottomMenuState {
  engine::Color color;
  std::shared_ptr<engine::Sprite> s;
};

}  // namespace game
