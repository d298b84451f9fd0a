/*
 * Keeps the current full screen, a stack of popup screens and the menu in one static state, and
 * hands them their data, hooks and callbacks. A full screen opens in two steps: OpenScreen closes
 * the popups, takes leave of the old screen and stores the request, then OnSceneLoaded picks it up
 * when the scene of that name reports loaded. Popup screens and the menu are built at once by
 * their layout builders, so a layout must be registered before it is opened. Popups leave from the
 * top down.
 */
#include "platform/ui/ScreenManager.h"

#include <map>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenBase.h"

namespace engine {
namespace {

// What OpenScreen was asked for, held until OnSceneLoaded can give it to the new screen.
struct PendingScreen {
  std::string name;
  std::any data;
  ScreenManager::Callback onActive;
  ScreenManager::Callback onDeactive;
};

struct OpenPopup {
  Ref<ScreenBase> screen;
  Ref<GameObject> root;
  ScreenManager::Callback onDeactive;
};

struct ManagerState {
  std::map<std::string, ScreenManager::LayoutBuilder> layouts;
  std::optional<PendingScreen> pending;
  std::string currentName;
  Ref<ScreenBase> current;
  ScreenManager::Callback currentOnDeactive;
  std::vector<OpenPopup> popups;
  Ref<GameObject> menu;
  std::string menuName;
  std::string loadingScene;
  bool firstLoaded = false;
  Subscription sceneLoaded;
  Subscription backKey;
  std::function<bool()> backKeyFirst;
};

// Built on the first call, so layouts can be registered even during static initialisation.
ManagerState& S() {
  static ManagerState state;
  return state;
}

ScreenBase* FindScreen(GameObject* root) {
  return root ? root->GetComponentInChildren<ScreenBase>(true) : nullptr;
}

void SetCanvasOrder(GameObject* root, int order) {
  std::vector<Canvas*> canvases;
  root->GetComponentsInChildren(canvases, true);
  for (Canvas* c : canvases) c->sortingOrder = order;
}

}  // namespace

void ScreenManager::Adopt(ScreenBase* screen, const std::string& name, bool popup) {
  screen->name_ = name;
  screen->popup_ = popup;
}

void ScreenManager::OnSceneLoaded(const std::string& name) {
  auto& s = S();
  // Scene loads that OpenScreen did not ask for, or with another name than the waiting one, change
  // nothing here.
  if (!s.pending || s.pending->name != name) return;
  // Taken out and cleared before any callback runs, so a callback that opens the next screen
  // stores a new request that stays.
  PendingScreen p = std::move(*s.pending);
  s.pending.reset();
  ScreenBase* screen = nullptr;
  // The first ScreenBase found in root order is the screen. A scene without one leaves the current
  // screen null but still sets the name and runs onActive.
  for (GameObject* root : SceneManager::ActiveScene().RootObjects())
    if ((screen = FindScreen(root))) break;
  s.currentName = name;
  s.current = screen;
  s.currentOnDeactive = std::move(p.onDeactive);
  if (screen) {
    Adopt(screen, name, false);
    screen->SetData(p.data);
  }
  if (!s.firstLoaded) {
    s.firstLoaded = true;
    onFirstSceneLoaded.Invoke();
  }
  if (p.onActive) p.onActive();
}

void ScreenManager::EnsureListening() {
  // One scene subscription is enough until Reset drops it.
  if (!S().sceneLoaded.Active())
    S().sceneLoaded =
        SceneManager::sceneLoaded.Subscribe(&S(), [](const std::string& n) { OnSceneLoaded(n); });
  // Subscribed again each time (same owner: it replaces), since an input reset drops listeners.
  S().backKey = InputSystem::onBackKey.Subscribe(&S(), [] { HandleKeyBack(); });
}

namespace {

void ClosePopupAt(std::size_t index) {
  auto& s = S();
  // The entry leaves the stack before its hook and callback run: they already see the popup below
  // as the top one, and may open or close popups without upsetting a reference into the vector.
  OpenPopup popup = std::move(s.popups[index]);
  s.popups.erase(s.popups.begin() + static_cast<long>(index));
  if (ScreenBase* screen = popup.screen.Get()) screen->OnHide();
  if (GameObject* root = popup.root.Get()) GameObject::Destroy(root);
  if (popup.onDeactive) popup.onDeactive();
}

}  // namespace

Event<const std::string&> ScreenManager::onScreenStartChange;
Event<> ScreenManager::onFirstSceneLoaded;

void ScreenManager::RegisterLayout(std::string name, LayoutBuilder builder) {
  S().layouts[std::move(name)] = std::move(builder);
}

// True for a name in either registry, though OpenScreen takes only scenes and OpenPopupScreen only
// layouts.
bool ScreenManager::HasScreen(const std::string& name) {
  return SceneManager::HasScene(name) || S().layouts.count(name) > 0;
}

bool ScreenManager::OpenScreen(const std::string& name, std::any data, Callback onActive,
                               Callback onDeactive) {
  auto& s = S();
  if (!SceneManager::HasScene(name)) {
    Log::Error("Screen not found: " + name);
    return false;
  }
  EnsureListening();
  onScreenStartChange.Invoke(name);
  while (!s.popups.empty()) ClosePopupAt(s.popups.size() - 1);
  if (ScreenBase* old = s.current.Get()) old->OnHide();
  // The slot is emptied before the call, so a callback that itself opens a screen does not run a
  // second time.
  if (auto leave = std::exchange(s.currentOnDeactive, nullptr)) leave();
  // Must be stored before LoadScene, since OnSceneLoaded compares names with it. Another
  // OpenScreen before the load replaces it, callbacks included.
  s.pending = PendingScreen{name, std::move(data), std::move(onActive), std::move(onDeactive)};
  return SceneManager::LoadScene(name);
}

bool ScreenManager::OpenPopupScreen(const std::string& name, const std::any& data, const Callback& onActive,
                                    Callback onDeactive) {
  auto& s = S();
  auto it = s.layouts.find(name);
  if (it == s.layouts.end()) {
    Log::Error("Popup screen not found: " + name);
    return false;
  }
  EnsureListening();
  onScreenStartChange.Invoke(name);
  GameObject* root = it->second();
  if (!root) return false;
  SceneManager::DontDestroyOnLoad(root);
  // The count is read before this popup is pushed: the first gets 100, the second 101. As only the
  // top one is ever closed, a new popup draws above those still open.
  SetCanvasOrder(root, kPopupScreenOrder + static_cast<int>(s.popups.size()));
  ScreenBase* screen = FindScreen(root);
  if (screen) {
    Adopt(screen, name, true);
    screen->SetData(data);
  }
  s.popups.push_back({screen, root, std::move(onDeactive)});
  if (onActive) onActive();
  return true;
}

void ScreenManager::CloseTop(bool /*immediate: popup screens have no exit animation of their own*/,
                             const Callback& callback) {
  if (!S().popups.empty()) ClosePopupAt(S().popups.size() - 1);
  if (callback) callback();
}

void ScreenManager::LoadMenu(const std::string& name) {
  auto& s = S();
  if (s.menu) return;
  auto it = s.layouts.find(name);
  if (it == s.layouts.end()) {
    Log::Error("Menu layout not found: " + name);
    return;
  }
  EnsureListening();
  GameObject* root = it->second();
  if (!root) return;
  SceneManager::DontDestroyOnLoad(root);
  SetCanvasOrder(root, kMenuOrder);
  // Adopted as a non-popup, so the base OnKeyBack closes nothing for the menu.
  if (ScreenBase* screen = FindScreen(root)) Adopt(screen, name, false);
  s.menu = root;
  s.menuName = name;
}

void ScreenManager::ShowMenu() {
  if (GameObject* m = S().menu.Get()) m->SetActive(true);
}

void ScreenManager::HideMenu() {
  if (GameObject* m = S().menu.Get()) m->SetActive(false);
}

bool ScreenManager::isMenuShown() {
  GameObject* m = S().menu.Get();
  return m && m->activeSelf();
}

void ScreenManager::SetLoadingSceneName(std::string name) {
  S().loadingScene = std::move(name);
}
const std::string& ScreenManager::loadingSceneName() {
  return S().loadingScene;
}
const std::string& ScreenManager::currentScreenName() {
  return S().currentName;
}
ScreenBase* ScreenManager::currentScreen() {
  return S().current.Get();
}

ScreenBase* ScreenManager::topPopupScreen() {
  auto& p = S().popups;
  return p.empty() ? nullptr : p.back().screen.Get();
}

int ScreenManager::popupScreenCount() {
  return static_cast<int>(S().popups.size());
}
GameObject* ScreenManager::menu() {
  return S().menu.Get();
}

void ScreenManager::SetBackKeyFirst(std::function<bool()> handler) {
  S().backKeyFirst = std::move(handler);
}

// Stops at the first taker: a handler that returns true ends the search, and the current screen is
// reached only when no popup screen is found.
void ScreenManager::HandleKeyBack() {
  if (S().backKeyFirst && S().backKeyFirst()) return;
  if (ScreenBase* top = topPopupScreen()) return top->OnKeyBack();
  if (ScreenBase* screen = currentScreen()) screen->OnKeyBack();
}

// Drops references, callbacks and subscriptions without calling OnHide, onDeactive or Destroy. The
// listeners of the two public events stay; the next opening subscribes to the scene and back key
// events again.
void ScreenManager::Reset() {
  auto& s = S();
  s.layouts.clear();
  s.pending.reset();
  s.currentName.clear();
  s.current.Reset();
  s.currentOnDeactive = nullptr;
  s.popups.clear();
  s.menu.Reset();
  s.menuName.clear();
  s.loadingScene.clear();
  s.firstLoaded = false;
  s.sceneLoaded.Reset();
  s.backKey.Reset();
  s.backKeyFirst = nullptr;
}

}  // namespace engine
