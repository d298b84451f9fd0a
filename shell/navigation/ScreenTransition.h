#pragma once
// Changes full screens through the screen manager, optionally under a fade (a full-screen group
// fades in over 0.2 s, the screen changes, it fades out again), remembers the current and the
// previous screen, and re-raises the screen manager's screen-start-change event.
#include <any>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace game {

class ScreenTransition : public engine::Component {
 public:
  using Callback = std::function<void()>;
  static constexpr float kFadeTime = 0.2f;

  engine::Ref<engine::CanvasGroup> transitionGroup;
  std::string currentScene;
  std::string prevScene;

  static ScreenTransition* Instance();
  // Raised when the screen manager starts changing to that screen.
  static engine::Event<const std::string&> OnSceneChange;

  void ChangeScreen(const std::string& sceneName, bool isSmooth = true, const Callback& OnComplete = nullptr,
                    std::any data = {});
  // Back to the previous screen when one is known, else to nextSceneName.
  void TryBackToPrevOrNextScene(const std::string& nextSceneName, bool isSmooth = true,
                                const Callback& OnComplete = nullptr, std::any data = {});
  // Builds the current screen again (a restarted run), under the fade when isSmooth.
  void ReloadScreen(bool isSmooth = true);
  void OpenPopUp(const std::string& popUpName, const std::any& data = {});
  void ClosePopUp();
  void ShowMenu();
  void HideMenu();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FadeAndOpen(const std::string& sceneName, bool isSmooth, const Callback& OnComplete, std::any data,
                   bool reload);
  // A reload (`reload`) leaves the previous screen as it was.
  void Open(const std::string& sceneName, bool isSmooth, const Callback& OnComplete, std::any data,
            bool reload = false);
  engine::Subscription screenChange_;
};

}  // namespace game
