#pragma once
// Three layers of screens. Full screens are engine scenes registered by name (SceneManager), one
// current at a time; popup screens open above the current screen and the menu layer above both;
// those two are layouts registered here, built into the scene that survives loads.
//   Full screen canvases draw at their own orders (0 by default); popup screens are given 100 and
//   up, the menu 200, so each layer stays above the one below.
// The back key goes to whatever was set to take it first (the dialogs above every screen), else to
// the top popup screen, else to the current screen.
#include <any>
#include <functional>
#include <string>

#include "platform/core/Event.h"

namespace engine {

class GameObject;
class ScreenBase;

class ScreenManager {
 public:
  using Callback = std::function<void()>;
  // Builds a popup screen or the menu: returns its root object, which carries a ScreenBase (and a Canvas).
  using LayoutBuilder = std::function<GameObject*()>;

  static constexpr int kPopupScreenOrder = 100;
  static constexpr int kMenuOrder = 200;

  static void RegisterLayout(std::string name, LayoutBuilder builder);
  static bool HasScreen(const std::string& name);

  // The named scene becomes the one current screen (at the end of this frame): popup screens close,
  // the old screen's hide hook and on-deactive callback run, then the new screen gets `data` and,
  // once active, `onActive` runs. False (with an error log) for an unknown name.
  static bool OpenScreen(const std::string& name, std::any data = {}, Callback onActive = {},
                         Callback onDeactive = {});
  static bool OpenPopupScreen(const std::string& name, const std::any& data = {},
                              const Callback& onActive = {}, Callback onDeactive = {});
  // Closes the top popup screen; `callback` runs once it is gone (also when none was open).
  static void CloseTop(bool immediate = false, const Callback& callback = {});
  // Builds the menu layer once; later calls do nothing.
  static void LoadMenu(const std::string& name);
  static void ShowMenu();
  static void HideMenu();
  static bool isMenuShown();

  static void SetLoadingSceneName(std::string name);
  static const std::string& loadingSceneName();

  static const std::string& currentScreenName();
  static ScreenBase* currentScreen();
  static ScreenBase* topPopupScreen();
  static int popupScreenCount();
  static GameObject* menu();

  // The device's back key (Escape, the mouse's back button).
  static void HandleKeyBack();
  // Asked first on every back key; returns true when it took the key. Empty: none.
  static void SetBackKeyFirst(std::function<bool()> handler);

  // Raised with the screen's name when a change to it starts.
  static Event<const std::string&> onScreenStartChange;
  // Raised once, when the first screen has been opened.
  static Event<> onFirstSceneLoaded;

  // Forgets screens, layouts and the menu (tests).
  static void Reset();

 private:
  static void EnsureListening();
  static void OnSceneLoaded(const std::string& name);
  static void Adopt(ScreenBase* screen, const std::string& name, bool popup);
};

}  // namespace engine
