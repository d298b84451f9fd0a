#pragma once
// The "Setting" popup, opened by the menu's settings button: the player's profile (ViewProfile), the
// sound, vibration, menu-music and hit-error-bar switches, the way to the calibration screen, sign-in and
// sign-out, account deletion, the privacy, terms and store pages and the version. Each switch keeps its own
// value in the settings store (SoundFx, Haptic, BgSongSetting). The sign-in button shows sign-in or sign-out
// by the account's state, refreshed on every profile change while the popup exists.
#include <any>
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "shell/navigation/Controller.h"

namespace engine {
class Button;
class MultiStateVisual;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class SettingPopup : public Controller {
 public:
  static constexpr const char* MessageLogout = "Do you want to logout this account?";
  static constexpr const char* kNotice = "NOTICE";
  static constexpr const char* kNotSignedIn = "You not sign in yet.";
  static constexpr const char* kAppleFail = "Login Fail. Please try again";
  static constexpr float kDeleteSettleSeconds = 0.5f;  // the spinner stays this long after a delete

  engine::Ref<engine::Text> versionText;
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> hapticToggle;
  engine::Ref<engine::Toggle> hitErrorBarToggle;
  engine::Ref<engine::MultiStateVisual> fb;  // 0: not signed in, 1: signed in
  engine::Ref<engine::Button> apple;

  // Registers the popup's template under "Popups/Setting".
  static void Register();

  void OnActived(const std::any& data) override;
  void OnGameProfileChange();
  void BtnLoginFB_Click();
  void BtnLoginApple_Click();
  void OnFBLogin(bool isSuccess, const std::string& message);
  void ShowPopupConfirmLogOut(std::function<void(bool)> callback);
  void BtnDeleteAccount_Click();
  void OnPrivacyClicked();
  void OnTermClicked();
  void OnRateClicked();
  void OnToggleSoundClicked(bool value);
  void OnToggleHapticClicked(bool value);
  // Closes the popup and opens the calibration screen.
  void OnCalibrateClicked();

  void Awake() override;
  void OnEnable() override;

 private:
  static void OnDeleteAnswered(bool confirmed);
  engine::Subscription profileChanged_;
};

}  // namespace game
