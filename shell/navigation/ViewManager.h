#pragma once
// Switches between panels that all live in one scene (bound to buttons): one current view, the
// last one for going back. One instance; it survives scene loads.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class ViewElement;

class ViewManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> groupView;
  std::string homeView = "ViewHome";
  std::string currentView;
  std::string lastView;
  std::vector<engine::Ref<ViewElement>> panelViews;

  static ViewManager* instance();

  void ShowView(const std::string& viewID);
  void ShowDialog(const std::string& dialogName);  // does nothing
  void BackToLastView();
  void HideAllView();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
