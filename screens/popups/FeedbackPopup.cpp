/*
 * Builds a plain thank-you box and registers it as a popup template. Its texts are fixed and
 * localized, and its one button closes it without reporting anything back.
 */
#include "screens/popups/FeedbackPopup.h"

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
  engine::RectTransform* root = PopupFrame::Root(PopupNames::Feedback, parent);
  auto* popup = root->gameObject()->AddComponent<FeedbackPopup>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {kPanelWidth, 560.0f})->transform();
  S::CentreAt(LocalizedText::Attach(S::Label("Title", p, "<b>Thank you!</b>", 64.0f, S::kInk), "633"), 50.0f,
              {kPanelWidth - 80.0f, 90.0f});
  engine::Text* message = LocalizedText::Attach(
      S::Label("Message", p, "Your rating helps us make Lanesong better.", 48.0f, S::kInk), "640");
  // The text has 860 - 100 = 760 of width; wrapping lets a longer translation run on to further
  // lines.
  message->wrap = true;
  S::CentreAt(message, 160.0f, {kPanelWidth - 100.0f, 180.0f});
  engine::Button* close = LocalizedText::Attach(S::Pill("Close", p, "Close", S::kInk, S::kCard), "161");
  close->onClick.AddListener([popup] { popup->OnClose(); });
  // Ends at 390 + 120 = 510, which leaves 50 below it in the panel of 560, as much as above the
  // title.
  S::CentreAt(close, 390.0f, {350.0f, 120.0f});
  return root->gameObject();
}

}  // namespace

void FeedbackPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::Feedback, Build);
}

}  // namespace game
