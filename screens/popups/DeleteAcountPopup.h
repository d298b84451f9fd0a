#pragma once
// The "DeleteAccount" popup: asks before the account's data is deleted. Yes answers and leaves the
// popup open (the settings close it once the delete is done); No answers and closes. The answer is
// given once, so a second tap on Yes deletes nothing more.
#include <any>
#include <optional>

#include "screens/popups/ConfirmPopupData.h"
#include "shell/navigation/Controller.h"

namespace game {

class DeleteAcountPopup : public Controller {
 public:
  std::optional<ConfirmPopupData> popupData;

  // Registers the popup's template under "Popups/DeleteAccount".
  static void Register();

  void OnActived(const std::any& data) override;
  void OnConfirm_Click();
  void OnCancel_Click();
  void HandleConfirmPopupResponse(bool isConfirmed);
};

}  // namespace game
