#pragma once
// A compact rating row: its images show stars (for 0 to 3) or crowns (4 to 6), the first ones lit.
// A negative amount hides it.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "shell/look/MenuStyle.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class StarCrownUIView : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> star;
  std::shared_ptr<engine::Sprite> crown;
  engine::Color active = MenuStyle::kGold;
  engine::Color deactive = MenuStyle::kLine;
  std::vector<engine::Image*> imgs;
  engine::Ref<engine::GameObject> container;

  void Init(int starAmount);
};

}  // namespace game
