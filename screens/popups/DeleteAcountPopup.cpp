/*
 * Asks whether the account should be deleted and passes the answer to the callback received on
 * opening. OnActived stores the request in popupData; its title and message are not shown, since
 * Build sets fixed, localized texts. Both buttons answer through HandleConfirmPopupResponse, but
 * only cancel goes on to close the popup.
 */
#include "screens/popups/DeleteAcountPopup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/popups/PopupFrame.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"

namespace game {
namespace {

using S = MenuStyle;

constexpr float kPanelWidth = 860.0f;

engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(PopupNames::DeleteAccount, parent);
  auto* popup = root->gameObject()->AddComponent<DeleteAcountPopup>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {kPanelWidth, 700.0f})->transform();
  S::CentreAt(LocalizedText::Attach(S::Label("Title", p, "<b>Delete account?</b>", 64.0f, S::kInk), "650"),
              50.0f, {kPanelWidth - 80.0f, 90.0f});
  engine::Text* message = LocalizedText::Attach(
      S::Label("Message", p,
               "Your saved progress is deleted from the server and this device starts a new record. "
               "This cannot be undone.",
               44.0f, S::kInk),
      "651");
  message->wrap = true;
  S::CentreAt(message, 170.0f, {kPanelWidth - 100.0f, 300.0f});

  engine::Button* cancel = LocalizedText::Attach(S::Pill("Cancel", p, "Cancel", S::kLine, S::kInk), "653");
  cancel->onClick.AddListener([popup] { popup->OnCancel_Click(); });
  S::At(cancel, {60.0f, 530.0f}, {350.0f, 120.0f});
  // The answer that cannot be taken back is the pink one.
  engine::Button* confirm = LocalizedText::Attach(S::Pill("Confirm", p, "Delete", S::kPink, S::kInk), "652");
  confirm->onClick.AddListener([popup] { popup->OnConfirm_Click(); });
  // Starts at 860 - 410 = 450, 40 past the end of cancel, and ends 60 before the panel's edge.
  S::At(confirm, {kPanelWidth - 410.0f, 530.0f}, {350.0f, 120.0f});
  return root->gameObject();
}

}  // namespace

void DeleteAcountPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::DeleteAccount, Build);
}

void DeleteAcountPopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  // Data of another type leaves the stored request as it was.
  if (const auto* asked = std::any_cast<ConfirmPopupData>(&data)) popupData = *asked;
}

void DeleteAcountPopup::OnConfirm_Click() {
  HandleConfirmPopupResponse(true);
}

void DeleteAcountPopup::OnCancel_Click() {
  // After a Yes this false reaches nobody, because the callback has been used up; the tap then
  // just closes the popup.
  HandleConfirmPopupResponse(false);
  OnClose();
}

void DeleteAcountPopup::HandleConfirmPopupResponse(bool isConfirmed) {
  // Does nothing without a request or once it has been answered, so the first tap on either button
  // decides.
  if (popupData) popupData->Answer(isConfirmed);
}

}  // namespace game
