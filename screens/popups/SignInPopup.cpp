/*
 * Builds the account-name dialog in code and turns a callback question into one answer. Install
 * connects the template and the question handlers; the asker's callback travels in SignInPopupData
 * to OnActived, which keeps it in answer_. OK, Cancel and deactivation all end in Answer, which
 * empties answer_ as it calls it, so the first of them decides and later ones find nothing to
 * call.
 */
#include "screens/popups/SignInPopup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/popups/ConfirmPopupData.h"
#include "screens/popups/PopupFrame.h"
#include "session/l10n/LocalizedText.h"
#include "session/online/OnlineServices.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

constexpr float kPanelWidth = 860.0f;

// Strips spaces and tabs from both ends. For "  Ann " the first kept index is 2 and the last is 4,
// so the length is 4 - 2 + 1 = 3.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Blank text must leave here: substr throws when its start is npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(SignInPopup::kName, parent);
  auto* popup = root->gameObject()->AddComponent<SignInPopup>();
  engine::Image* panel = PopupFrame::Frame(root, popup, {kPanelWidth, 620.0f});
  engine::Transform* p = &panel->transform();
  engine::Text* title = LocalizedText::Attach(S::Label("Title", p, "<b>Sign in</b>", 64.0f, S::kInk), "400");
  S::CentreAt(title, 50.0f, {kPanelWidth - 80.0f, 90.0f});
  engine::Text* prompt =
      LocalizedText::Attach(S::Label("Message", p, "Your account name", 46.0f, S::kMuted), "401");
  S::CentreAt(prompt, 150.0f, {kPanelWidth - 100.0f, 70.0f});

  engine::Image* field = UIFactory::CreateImage("Name", p, S::kPaper, S::Rounded());
  field->type = engine::Image::Type::Sliced;
  S::CentreAt(field, 250.0f, {kPanelWidth - 120.0f, 120.0f});
  auto* input = field->gameObject()->AddComponent<engine::InputField>();
  engine::Text* placeholder = LocalizedText::Attach(
      S::Label("Placeholder", &field->transform(), "<i>Name</i>", 46.0f, S::kMuted), "402");
  engine::Text* typed = TextFromData::Mark(S::Label("Text", &field->transform(), "", 46.0f, S::kInk));
  typed->richText = false;  // a name is shown as typed, never read as markup
  // Neither text takes the pointer, so a tap on them reaches the field's image underneath.
  for (engine::Text* t : {placeholder, typed}) t->raycastTarget = false;
  input->placeholder = placeholder->gameObject();
  input->textComponent = typed;
  input->characterLimit = SignInPopup::kNameLimit;
  // Ending the edit submits just as the OK button does. If both fire for one name, the second
  // finds answer_ empty and returns.
  input->onEndEdit.AddListener([popup](const std::string&) { popup->OnOK_Click(); });
  popup->nameField = input;

  engine::Button* ok = LocalizedText::Attach(S::Pill("OK", p, "OK", S::kInk, S::kCard, 52.0f), "403");
  ok->onClick.AddListener([popup] { popup->OnOK_Click(); });
  engine::Button* cancel =
      LocalizedText::Attach(S::Pill("Cancel", p, "Cancel", S::kLine, S::kInk, 52.0f), "404");
  cancel->onClick.AddListener([popup] { popup->OnCancel_Click(); });
  // Cancel spans 60 to 410 and OK 450 to 800, which leaves the same 60 at both edges of the 860
  // wide panel.
  S::At(cancel, {60.0f, 440.0f}, {350.0f, 120.0f});
  S::At(ok, {kPanelWidth - 410.0f, 440.0f}, {350.0f, 120.0f});
  popup->okBtn = ok;
  popup->cancelBtn = cancel;

  return root->gameObject();
}

}  // namespace

void SignInPopup::Install() {
  PopupTemplates::Register("Popups/" + kName, Build);
  OnlineServices::askAccountName = [](std::function<void(std::optional<std::string>)> answer) {
    PopupController* popups = PopupController::Instance();
    if (!popups) {
      // With no controller to show the popup, the question counts as cancelled at once, so the
      // asker is not left waiting.
      answer(std::nullopt);
      return;
    }
    popups->Popup(kName, SignInPopupData{std::move(answer)});
  };
  // A headless run may have answered the question already (--answer-confirm).
  if (!UserDataHelper::askConfirm)
    UserDataHelper::askConfirm = [](const std::string& title, const std::string& message,
                                    std::function<void(bool)> answer) {
      engine::RunReport::Append("popups",
                                {{"name", PopupNames::Confirm}, {"title", title}, {"message", message}});
      if (PopupController* popups = PopupController::Instance())
        popups->Popup(PopupNames::Confirm, ConfirmPopupData(title, message, std::move(answer), true));
    };
}

void SignInPopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  // The pointer form of any_cast gives null for data of another type instead of throwing; an open
  // question then stays as it was.
  const auto* asked = std::any_cast<SignInPopupData>(&data);
  if (!asked) return;
  Answer(std::nullopt);  // an older question still open is cancelled, not left waiting
  // Stored only after the older question has been answered, or Answer would cancel the new one.
  answer_ = asked->answer;
  if (nameField) {
    nameField->SetTextWithoutNotify("");
    nameField->ActivateInputField();
  }
}

void SignInPopup::OnDeactived() {
  Controller::OnDeactived();
  // After OK or Cancel this finds answer_ empty and does nothing; it matters when the popup goes
  // away by another path.
  Answer(std::nullopt);
}

void SignInPopup::OnOK_Click() {
  // A tap while the popup closes (after the back key) answers nothing more.
  const PopupController* popups = PopupController::Instance();
  // answer_ can still be set while the popup is closing, so its name must also be among the
  // current popups. A missing controller counts as not open.
  const bool open = popups && std::find(popups->currentPopups().begin(), popups->currentPopups().end(),
                                        kName) != popups->currentPopups().end();
  if (!answer_ || !open) return;
  const std::string name = nameField ? Trimmed(nameField->text()) : std::string();
  // Returning before Answer keeps answer_ set, so the player can type a name and press OK again.
  if (name.empty()) return;
  // Answered before closing, because deactivation cancels a question that is still open.
  Answer(name);
  OnClose();
}

void SignInPopup::OnCancel_Click() {
  Answer(std::nullopt);
  OnClose();
}

// The callback is moved to a local and the member cleared before the call. A callback that closes
// this popup or asks again therefore cannot be called twice, and a new question stored meanwhile
// is not wiped.
void SignInPopup::Answer(std::optional<std::string> name) {
  if (!answer_) return;
  auto answer = std::move(answer_);
  // A moved-from std::function holds an unspecified value, so it is emptied explicitly for the
  // checks on answer_.
  answer_ = nullptr;
  answer(std::move(name));
}

}  // namespace game
