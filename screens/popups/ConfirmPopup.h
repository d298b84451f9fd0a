#pragma once
// The "Confirm" popup in its smallest form: a title, a message, and Yes/No or Ok. Confirm answers
// isConfirm, cancel answers false; the answer is given once, then the popup closes. Closing it any
// other way (the back key, a scene change) answers false, so whoever asked is never left waiting.
#include <any>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "screens/popups/ConfirmPopupData.h"
#include "shell/navigation/Controller.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class ConfirmPopup : public Controller {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> message;
  engine::Ref<engine::Button> confirmBtn;
  engine::Ref<engine::Button> cancelBtn;
  engine::Ref<engine::Text> confirmTxt;
  engine::Ref<engine::Text> cancelTxt;
  std::optional<ConfirmPopupData> popupData;

  // Registers the popup's template under "Popups/Confirm".
  static void Register();
  // Opens the box as a notice: the title, the message and a single "Ok" that answers nothing.
  static void ShowNotice(const std::string& title, const std::string& message);

  void OnActived(const std::any& data) override;
  void OnDeactived() override;
  void OnConfirm_Click();
  void OnCancel_Click();

 private:
  void Answer(bool answer);
};

}  // namespace game
