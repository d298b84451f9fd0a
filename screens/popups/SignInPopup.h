#pragma once
// The "SignIn" popup: asks the account name to sign in with (a name field, OK and Cancel). OK with
// a name answers it (blanks around it dropped); OK with an empty field keeps the popup open; Cancel,
// or closing the popup any other way (the back key), answers "cancelled". The answer is given once.
//
// Install() also routes the sign-in's two questions to the player: the account name to this popup,
// and the backend's "use the copy on the server?" to the "Confirm" popup.
#include <any>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "shell/navigation/Controller.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

struct SignInPopupData {
  // The name, or nothing when the player cancelled.
  std::function<void(std::optional<std::string>)> answer;
};

class SignInPopup : public Controller {
 public:
  static inline const std::string kName = "SignIn";
  static constexpr int kNameLimit = 40;  // characters

  engine::Ref<engine::InputField> nameField;
  engine::Ref<engine::Button> okBtn;
  engine::Ref<engine::Button> cancelBtn;

  // Registers the template under "Popups/SignIn" and hands the sign-in's questions to the popups.
  static void Install();

  void OnActived(const std::any& data) override;
  void OnDeactived() override;
  void OnOK_Click();
  void OnCancel_Click();

 private:
  void Answer(std::optional<std::string> name);
  std::function<void(std::optional<std::string>)> answer_;
};

}  // namespace game
