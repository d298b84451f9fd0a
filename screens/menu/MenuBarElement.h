#pragma once
// One element of the view-keyed highlight bar: selected (its wall image on) when its view is shown.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class MenuBarElement : public engine::Component {
 public:
  static inline engine::Event<MenuBarElement*> MenuElementHit;

  std::string viewTransition;
  engine::Image* wallImg = nullptr;

  void SetSelected(bool selected);
};

}  // namespace game
