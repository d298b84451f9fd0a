/*
 * Keeps popups in two places: a map from name to built object, which closing leaves alone, and a
 * stack of open names whose back is the topmost. Opening finds or builds the object, pushes its
 * name, activates it and runs the hooks around the entry animation. Closing takes the name off the
 * stack first, then runs the exit animation and the hooks. A scene change empties the stack before
 * loading, and the load event then picks the new scene's controller.
 */
#include "shell/navigation/PopupController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScreenManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "shell/navigation/Controller.h"
#include "shell/navigation/PopupTemplates.h"
#include "shell/navigation/SceneAnimation.h"

namespace game {
namespace {

engine::Ref<PopupController> instance;

}  // namespace

PopupController* PopupController::Instance() {
  return instance.Get();
}

void PopupController::Awake() {
  // A second copy removes itself before it subscribes or takes the back key, so the first keeps
  // both.
  if (PopupController* existing = instance.Get(); existing && existing != this) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  sceneLoaded_ =
      engine::SceneManager::sceneLoaded.Subscribe(this, [this](const std::string&) { OnSceneLoaded(); });
  instance = this;
  if (!gameObject()->transform().parent()) engine::SceneManager::DontDestroyOnLoad(gameObject());
  engine::ScreenManager::SetBackKeyFirst([this] { return CloseTopOnBack(); });
}

bool PopupController::CloseTopOnBack() {
  if (_currentPopups.empty()) return false;
  Close(true, nullptr);
  return true;
}

// The layout sets the toast after creating this component, so it is hidden here.
void PopupController::Start() {
  if (instance.Get() != this) return;
  if (engine::CanvasGroup* toast = _toast.Get()) toast->gameObject()->SetActive(false);
}

void PopupController::OnDestroy() {
  // A destroyed duplicate must not clear the live instance or its back-key handler.
  if (instance.Get() != this) return;
  instance.Reset();
  engine::ScreenManager::SetBackKeyFirst(nullptr);
}

Controller* PopupController::LoadPopup(const std::string& name) {
  // An entry whose reference has gone null counts as not built: the popup is made again and the
  // entry replaced.
  if (auto it = _popups.find(name); it != _popups.end() && it->second) {
    engine::Log::Info("load popup: " + name);
    Controller* popup = it->second.Get();
    popup->transform().SetSiblingIndex(popup->order);
    KeepToastOnTop();
    return popup;
  }
  const std::string path = resourcesPath + "/" + name;
  const PopupTemplates::Builder* builder = PopupTemplates::Find(path);
  // Without a template or a root nothing is built; a copy that lacks a Controller is destroyed
  // again and counts as a failed load.
  engine::GameObject* copy = builder && _root ? (*builder)(&_root->transform()) : nullptr;
  Controller* popup = copy ? copy->GetComponent<Controller>() : nullptr;
  if (!popup) {
    if (copy) engine::GameObject::Destroy(copy);
    engine::Log::Error("Cannot load popup: " + path);
    return nullptr;
  }
  // SceneName() reads this name back and OnClose() closes by it, so it must equal the map key.
  copy->SetName(name);
  copy->transform().SetSiblingIndex(popup->order);
  KeepToastOnTop();
  _popups[name] = popup;
  engine::Log::Info("new popup: " + path);
  return popup;
}

void PopupController::Popup(const std::string& name, const std::any& data) {
  Controller* popup = LoadPopup(name);
  if (!popup) {
    engine::Log::Error("cannot load new popup!");
    return;
  }
  // Pushed before the hooks run, so inside OnActived Current() already gives this popup.
  _currentPopups.push_back(name);
  popup->gameObject()->SetActive(true);
  popup->OnActived(data);
  if (popup->doAnimation && popup->SceneAnimation) {
    engine::Ref<Controller> ref = popup;
    // The data is captured by value because the caller's argument may be gone when the animation
    // ends.
    popup->SceneAnimation->Show([ref, data] {
      if (Controller* p = ref.Get()) p->OnShown(data);
    });
  } else {
    popup->OnShown(data);
  }
}

void PopupController::Hide(Controller& popup, bool doAnimation, Callback callback) {
  engine::Ref<Controller> ref = &popup;
  // OnHidden runs while the object is still active, OnDeactived once it is inactive. The callback
  // comes last, and runs even if the popup went away during the animation.
  auto finish = [ref, callback = std::move(callback)] {
    if (Controller* p = ref.Get()) {
      p->OnHidden();
      p->gameObject()->SetActive(false);
      p->OnDeactived();
    }
    if (callback) callback();
  };
  if (doAnimation && popup.SceneAnimation)
    popup.SceneAnimation->Hide(std::move(finish));
  else
    finish();
}

void PopupController::Close(const std::string& name, bool doAnimation, Callback callback) {
  auto it = _popups.find(name);
  Controller* popup = it != _popups.end() ? it->second.Get() : nullptr;
  if (!popup) {
    if (callback) callback();
    return;
  }
  // Removes the name wherever it stands in the stack, and every copy of it if the popup was opened
  // more than once.
  std::erase(_currentPopups, name);
  Hide(*popup, doAnimation, std::move(callback));
}

void PopupController::Close(bool doAnimation, Callback callback) {
  if (_currentPopups.empty()) {
    if (callback) callback();
    return;
  }
  // A copy, since pop_back destroys the string. With Setting then Confirm open, Confirm closes and
  // Setting becomes the top.
  const std::string name = _currentPopups.back();
  _currentPopups.pop_back();
  auto it = _popups.find(name);
  Controller* popup = it != _popups.end() ? it->second.Get() : nullptr;
  if (!popup) {
    if (callback) callback();
    return;
  }
  Hide(*popup, doAnimation, std::move(callback));
}

void PopupController::forceCloseAllPopups() {
  while (!_currentPopups.empty()) Close(false, nullptr);
}

void PopupController::Scene(const std::string& name) {
  // Unanimated closing runs the popups' hooks at once, so they finish before the scene
  // controller's hooks and before the load begins.
  forceCloseAllPopups();
  if (Controller* scene = _currentScene.Get()) {
    scene->OnHidden();
    scene->OnDeactived();
  }
  _currentScene.Reset();
  engine::SceneManager::LoadScene(name);
}

void PopupController::OnSceneLoaded() {
  // The first root object with a Controller wins; it gets both hooks in a row with empty data and
  // no entry animation.
  for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootObjects())
    if (Controller* c = root->GetComponent<Controller>()) {
      _currentScene = c;
      c->OnActived({});
      c->OnShown({});
      return;
    }
}

std::string PopupController::Current() const {
  if (!_currentPopups.empty()) return _currentPopups.back();
  if (Controller* scene = _currentScene.Get()) return scene->SceneName();
  return "Empty";
}

// Popups are built and reordered under the same root as the toast, after it was made: without this
// a toast would be drawn under the card of any popup open while it shows.
void PopupController::KeepToastOnTop() {
  if (engine::CanvasGroup* toast = _toast.Get()) toast->transform().SetAsLastSibling();
}

void PopupController::Toast(const std::string& text) {
  engine::CanvasGroup* toast = _toast.Get();
  engine::Text* label = _toastText.Get();
  // The active flag doubles as the busy flag: a toast asked for while one shows is dropped, not
  // queued.
  if (!toast || !label || toast->gameObject()->activeSelf()) return;
  toastSequence_.Kill();
  engine::Tween::Kill(toast->gameObject());
  toast->alpha = 0.0f;
  toast->gameObject()->SetActive(true);
  KeepToastOnTop();
  label->SetText(text);
  engine::Ref<engine::CanvasGroup> ref = toast;
  toastSequence_ = engine::Sequence::Create();
  // The object goes inactive after 0.15 + 1.0 + 0.15 = 1.3 s, and from then on the next toast is
  // accepted.
  toastSequence_.Append(engine::UITween::Fade(*toast, 1.0f, 0.15f))
      .AppendInterval(1.0f)
      .Append(engine::UITween::Fade(*toast, 0.0f, 0.15f))
      .AppendCallback([ref] {
        if (engine::CanvasGroup* t = ref.Get()) t->gameObject()->SetActive(false);
      });
  toastSequence_.SetUpdate(true);
}

}  // namespace game
