/*
 * Walks the active scene and then the persistent one, parents before children, and gathers the
 * paths of the objects that take a click now. Collect drops a whole subtree when its top is
 * inactive or destroyed.
 */
#include "app/ClickablePaths.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace app {
namespace {

bool Clickable(const engine::GameObject& object) {
  if (object.destroyed()) return false;
  // A widget that is not interactable is ruled out whatever handlers it has; without a Selectable
  // the handlers alone decide.
  if (auto* widget = object.GetComponent<engine::Selectable>(); widget && !widget->IsInteractable())
    return false;
  for (const auto& component : object.components())
    if (dynamic_cast<engine::IPointerClickHandler*>(component.get()) && component->isActiveAndEnabled())
      return true;
  return false;
}

void Collect(engine::GameObject& object, std::vector<std::string>& out) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  if (Clickable(object)) {
    std::string path = object.Path();
    if (engine::GameObject::Find(path) == &object) out.push_back(std::move(path));
  }
  // Reached for clickable parents too, so a button inside a clickable panel is listed after it.
  for (engine::Transform* child : object.transform().children()) Collect(*child->gameObject(), out);
}

}  // namespace

std::vector<std::string> ClickablePaths::List() {
  std::vector<std::string> paths;
  for (engine::Scene* scene :
       {&engine::SceneManager::ActiveScene(), &engine::SceneManager::PersistentScene()})
    scene->ForEachRoot([&](engine::GameObject* root) { Collect(*root, paths); });
  return paths;
}

}  // namespace app
