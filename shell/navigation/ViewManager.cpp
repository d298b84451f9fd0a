/*
 * Shows one panel at a time by walking the whole list and switching each panel by whether its ID
 * matches. The last view is a single step back, not a history.
 */
#include "shell/navigation/ViewManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/navigation/ViewElement.h"

namespace game {
namespace {

engine::Ref<ViewManager> current;

}  // namespace

ViewManager* ViewManager::instance() {
  return current.Get();
}

void ViewManager::Awake() {
  current = this;
  if (!gameObject()->transform().parent()) engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void ViewManager::OnDestroy() {
  if (current.Get() == this) current.Reset();
}

void ViewManager::ShowView(const std::string& viewID) {
  if (engine::GameObject* group = groupView.Get(); group && !group->activeSelf()) group->SetActive(true);
  if (viewID == currentView) return;
  ViewElement* shown = nullptr;
  for (auto& ref : panelViews)
    if (ViewElement* panel = ref.Get()) {
      const bool match = panel->ViewID() == viewID;
      panel->SetViewState(match);
      if (match) shown = panel;
    }
  if (!shown) return;
  // A panel with this flag set leaves lastView at the view remembered before it.
  if (!shown->blockCacheLastView) lastView = currentView;
  currentView = viewID;
}

void ViewManager::ShowDialog(const std::string&) {}

void ViewManager::BackToLastView() {
  const std::string target = lastView.empty() ? homeView : lastView;  // a copy: ShowView rewrites lastView
  ShowView(target);
  // ShowView() has just stored the view being left; clearing it makes the next step back go to
  // homeView.
  lastView.clear();
}

void ViewManager::HideAllView() {
  for (auto& ref : panelViews)
    if (ViewElement* panel = ref.Get()) panel->SetViewState(false);
  lastView = currentView;
  // Cleared so that ShowView() with the same ID is not skipped as already current.
  currentView.clear();
  if (engine::GameObject* group = groupView.Get()) group->SetActive(false);
}

}  // namespace game
