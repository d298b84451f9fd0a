/*
 * A change passes from ChangeScreen through FadeAndOpen, which may cover the screen first, to
 * Open, which hands over to the screen manager. The current and previous names are updated in the
 * callback given to it, not when the change is asked for. A reload takes the same path but skips
 * the same-name check. The manager's start event is forwarded while this component is enabled.
 */
#include "shell/navigation/ScreenTransition.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScreenManager.h"
#include "platform/ui/UITween.h"

namespace game {
namespace {

engine::Ref<ScreenTransition> instance;

}  // namespace

engine::Event<const std::string&> ScreenTransition::OnSceneChange;

ScreenTransition* ScreenTransition::Instance() {
  return instance.Get();
}

void ScreenTransition::Awake() {
  instance = this;
}

void ScreenTransition::OnDestroy() {
  // A later instance may have taken the slot in Awake(); only the current holder clears it.
  if (instance.Get() == this) instance.Reset();
}

void ScreenTransition::OnEnable() {
  screenChange_ = engine::ScreenManager::onScreenStartChange.Subscribe(
      this, [](const std::string& sceneName) { OnSceneChange.Invoke(sceneName); });
}

void ScreenTransition::OnDisable() {
  screenChange_.Reset();
}

void ScreenTransition::ChangeScreen(const std::string& sceneName, bool isSmooth, const Callback& OnComplete,
                                    std::any data) {
  // Asking for the current screen does nothing, OnComplete included; ReloadScreen() is the way to
  // build it again.
  if (sceneName == currentScene) {
    engine::Log::Warning("Scene is ready");
    return;
  }
  FadeAndOpen(sceneName, isSmooth, OnComplete, std::move(data), false);
}

void ScreenTransition::ReloadScreen(bool isSmooth) {
  if (!currentScene.empty()) FadeAndOpen(currentScene, isSmooth, nullptr, {}, true);
}

void ScreenTransition::FadeAndOpen(const std::string& sceneName, bool isSmooth, const Callback& OnComplete,
                                   std::any data, bool reload) {
  engine::CanvasGroup* group = transitionGroup.Get();
  // Open() gets false here so that it does not fade out a group that was never faded in.
  if (!isSmooth || !group) return Open(sceneName, false, OnComplete, std::move(data), reload);
  // The fades run on unscaled time: a change from a paused game (time scale 0) must still finish.
  engine::Tween::Kill(group->gameObject());
  engine::Ref<ScreenTransition> self = this;
  engine::UITween::Fade(*group, 1.0f, kFadeTime)
      .SetUpdate(true)
      .OnComplete([self, sceneName, reload, OnComplete, data = std::move(data)]() mutable {
        if (ScreenTransition* t = self.Get()) t->Open(sceneName, true, OnComplete, std::move(data), reload);
      });
}

void ScreenTransition::Open(const std::string& sceneName, bool isSmooth, const Callback& OnComplete,
                            std::any data, bool reload) {
  engine::Ref<ScreenTransition> self = this;
  engine::ScreenManager::OpenScreen(
      sceneName, std::move(data), [self, sceneName, isSmooth, reload, OnComplete] {
        // Runs before the names below are updated, so inside OnComplete currentScene is still the
        // screen being left.
        if (OnComplete) OnComplete();
        ScreenTransition* t = self.Get();
        if (!t) return;
        // Going from Home to Result sets prevScene to Home. Reloading Result without this check
        // would set it to Result, and going back would lead nowhere.
        if (!reload) t->prevScene = t->currentScene;
        t->currentScene = sceneName;
        if (engine::CanvasGroup* group = t->transitionGroup.Get(); group && isSmooth)
          engine::UITween::Fade(*group, 0.0f, kFadeTime).SetUpdate(true);
      });
}

void ScreenTransition::TryBackToPrevOrNextScene(const std::string& nextSceneName, bool isSmooth,
                                                const Callback& OnComplete, std::any data) {
  engine::Log::Info(prevScene);
  // With Home before Result, this opens Home and Result becomes the previous screen, so a second
  // call returns to Result.
  ChangeScreen(prevScene.empty() ? nextSceneName : prevScene, isSmooth, OnComplete, std::move(data));
}

void ScreenTransition::OpenPopUp(const std::string& popUpName, const std::any& data) {
  engine::ScreenManager::OpenPopupScreen(popUpName, data);
}

void ScreenTransition::ClosePopUp() {
  engine::ScreenManager::CloseTop(false);
}
void ScreenTransition::ShowMenu() {
  engine::ScreenManager::ShowMenu();
}
void ScreenTransition::HideMenu() {
  engine::ScreenManager::HideMenu();
}

}  // namespace game
