/*
 * Shows a question or a notice and passes the answer to whoever asked. OnActived copies the
 * request into popupData and adapts the texts and buttons to it; a tap goes through Answer, and
 * OnDeactived declines what is still open. These paths end in ConfirmPopupData::Answer, which
 * drops the callback before running it, so the first one decides and later ones do nothing.
 */
#include "screens/popups/ConfirmPopup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/popups/PopupFrame.h"
#include "session/ads/AdsManager.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

constexpr float kPanelWidth = 860.0f;

engine::Text* ButtonLabel(engine::Button* button) {
  return button->gameObject()->GetComponentInChildren<engine::Text>();
}

engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = UIFactory::CreateRect(PopupNames::Confirm, parent);
  auto* popup = root->gameObject()->AddComponent<ConfirmPopup>();
  engine::Image* panel = PopupFrame::Frame(root, popup, {kPanelWidth, 560.0f});
  engine::Transform* p = &panel->transform();
  popup->title = TextFromData::Mark(S::Label("Title", p, "", 64.0f, S::kInk));
  popup->title->fontStyle = engine::FontStyle::Bold;
  S::CentreAt(popup->title.Get(), 50.0f, {kPanelWidth - 80.0f, 90.0f});
  popup->message = TextFromData::Mark(S::Label("Message", p, "", 48.0f, S::kInk));
  popup->message->wrap = true;  // a long question takes two lines
  S::CentreAt(popup->message.Get(), 160.0f, {kPanelWidth - 100.0f, 180.0f});

  engine::Button* confirm = S::Pill("Confirm", p, "Yes", S::kInk, S::kCard, 52.0f);
  confirm->onClick.AddListener([popup] { popup->OnConfirm_Click(); });
  engine::Button* cancel = S::Pill("Cancel", p, "No", S::kLine, S::kInk, 52.0f);
  cancel->onClick.AddListener([popup] { popup->OnCancel_Click(); });
  S::At(cancel, {60.0f, 400.0f}, {350.0f, 120.0f});
  // Starts at 860 - 410 = 450 and ends 60 before the panel's edge. Cancel ends at 410, which
  // leaves 40 between the two.
  S::At(confirm, {kPanelWidth - 410.0f, 400.0f}, {350.0f, 120.0f});
  popup->confirmBtn = confirm;
  popup->cancelBtn = cancel;
  popup->confirmTxt = TextFromData::Mark(ButtonLabel(confirm));  // "Yes" or "Ok", set on opening
  popup->cancelTxt = TextFromData::Mark(ButtonLabel(cancel));

  return root->gameObject();
}

}  // namespace

void ConfirmPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::Confirm, Build);
  // The ad manager's "no video now" notice is this box with a single button.
  AdsManager::showNotice = ShowNotice;
}

// With a null callback there is nobody to answer, so Ok merely closes the box.
void ConfirmPopup::ShowNotice(const std::string& title, const std::string& message) {
  if (PopupController* popups = PopupController::Instance())
    popups->Popup(PopupNames::Confirm, ConfirmPopupData(title, message, nullptr, false));
}

void ConfirmPopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  const auto* asked = std::any_cast<ConfirmPopupData>(&data);
  if (!asked) return;                       // another kind of data leaves the last question up
  // Has to come before popupData is overwritten, or the earlier callback would be lost without an
  // answer.
  if (popupData) popupData->Answer(false);  // a question replaced unanswered is declined
  popupData = *asked;
  if (title) title->SetText(asked->title);
  if (message) message->SetText(asked->message);
  if (confirmBtn) confirmBtn->gameObject()->SetActive(true);
  if (cancelBtn) cancelBtn->gameObject()->SetActive(asked->isConfirm);
  if (confirmTxt)
    confirmTxt->SetText(std::string(asked->isConfirm ? Localization::Get("187", "<b>Yes</b>")
                                                     : Localization::Get("189", "<b>Ok</b>")));
  if (cancelTxt) cancelTxt->SetText(std::string(Localization::Get("188", "<b>No</b>")));
  // A notice's one button stands in the middle.
  if (confirmBtn)
    S::At(confirmBtn.Get(), {asked->isConfirm ? kPanelWidth - 410.0f : (kPanelWidth - 350.0f) * 0.5f, 400.0f},
          {350.0f, 120.0f});
}

void ConfirmPopup::OnDeactived() {
  Controller::OnDeactived();
  // After a tap the callback is already gone, so this reaches only a request that nobody answered.
  if (popupData) popupData->Answer(false);
}

void ConfirmPopup::OnConfirm_Click() {
  // The Ok of a notice answers false because isConfirm is false there, and so does a popup without
  // data.
  Answer(popupData && popupData->isConfirm);
}

void ConfirmPopup::OnCancel_Click() {
  Answer(false);
}

void ConfirmPopup::Answer(bool answer) {
  // The answer goes first: if closing reached OnDeactived before it, the callback would get false
  // even after a Yes.
  if (popupData) popupData->Answer(answer);
  OnClose();
}

}  // namespace game
