#pragma once
// The view-keyed highlight bar: on GameServices.OnSceneViewChanged it selects the element whose
// view is the one named and deselects the others.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class MenuBarElement;

class MenuBarGUI : public engine::Component {
 public:
  std::vector<MenuBarElement*> elements;

  void OnSceneViewChanged(const std::string& viewName);

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription viewChanged_;
};

}  // namespace game
