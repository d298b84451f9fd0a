#pragma once
// Opens, stacks and closes the popups. Popups are built from their templates on first use under
// `_root`, kept for the life of the app (a closed popup is an inactive object that keeps its
// state) and stacked by name, most recent on top. The back key closes the top popup before any screen
// sees it. Also shows toasts, and gives the root
// controller of each loaded scene its activation hooks. One instance; it survives scene loads.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Controller;

class PopupController : public engine::Component {
 public:
  using Callback = std::function<void()>;

  std::string resourcesPath = "Popups";
  engine::Ref<engine::GameObject> _root;
  engine::Ref<engine::CanvasGroup> _toast;
  engine::Ref<engine::Text> _toastText;

  static PopupController* Instance();

  // Opens popup `name`, handing `data` to its OnActived and OnShown.
  void Popup(const std::string& name, const std::any& data = {});
  void Close(const std::string& name, bool doAnimation, Callback callback);
  // Closes the topmost open popup.
  void Close(bool doAnimation, Callback callback);
  void forceCloseAllPopups();
  // The back key: closes the top popup, animated (false when none is open).
  bool CloseTopOnBack();
  // Closes every popup, hides the scene controller and loads engine scene `name` in place of the current one.
  void Scene(const std::string& name);
  // The topmost popup's name; else the scene controller's name; else "Empty".
  std::string Current() const;
  void Toast(const std::string& text);

  const std::vector<std::string>& currentPopups() const { return _currentPopups; }
  Controller* currentScene() const { return _currentScene.Get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Controller* LoadPopup(const std::string& name);
  void Hide(Controller& popup, bool doAnimation, Callback callback);
  void OnSceneLoaded();
  void KeepToastOnTop();

  std::vector<std::string> _currentPopups;
  std::map<std::string, engine::Ref<Controller>> _popups;
  engine::Ref<Controller> _currentScene;
  engine::Subscription sceneLoaded_;
  engine::Sequence toastSequence_;
};

}  // namespace game
