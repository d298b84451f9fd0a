/*
 * Builds the star row and carries a tap through to its outcome. StarClicked lights the row and
 * starts RateAfterDelay, which waits and then either opens the feedback popup or calls RateTap for
 * the store page. OnActived must clear the previous visit's state first, because the stars, the
 * button row and `isRating` keep their values between openings.
 */
#include "screens/popups/RatePopUp.h"

#include <string>

#include "data/config/RemoteConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/popups/GameConstant.h"
#include "screens/popups/OpenPopups.h"
#include "screens/popups/PageLink.h"
#include "screens/popups/PopupFrame.h"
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

constexpr float kPanelWidth = 900.0f;
constexpr float kStarSize = 130.0f;
constexpr float kStarGap = 30.0f;

engine::MultiStateVisual* Star(engine::Transform* row, int number, RatePopUp* popup) {
  engine::Button* star = UIFactory::CreateButton("Star" + std::to_string(number), row, "", {},
                                                 engine::Color::White().WithAlpha(0.0f));
  // Stars stand 160 apart (130 plus a gap of 30): star 1 starts at 0 and star 5 at 640, ending at
  // 770, the width Build gives the row.
  S::At(star, {(number - 1) * (kStarSize + kStarGap), 0.0f}, {kStarSize, kStarSize});
  star->onClick.AddListener([popup, number] { popup->StarClicked(number); });
  engine::Image* unlit =
      UIFactory::CreateImage("Unlit", &star->transform(), S::kLine, S::Picture("Art/UI/star"));
  engine::Image* lit = UIFactory::CreateImage("Lit", &star->transform(), S::kGold, S::Picture("Art/UI/star"));
  // The pictures let touches through, so a tap lands on the transparent button that holds them.
  for (engine::Image* look : {unlit, lit}) look->raycastTarget = false;
  auto* visual = star->gameObject()->AddComponent<engine::MultiStateVisual>();
  // The order of the states matters: SetState(0) must mean unlit and SetState(1) lit.
  visual->AddState("unlit", {unlit->gameObject()});
  visual->AddState("lit", {lit->gameObject()});
  return visual;
}

engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(PopupNames::Rating, parent);
  auto* popup = root->gameObject()->AddComponent<RatePopUp>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {kPanelWidth, 640.0f})->transform();
  S::CentreAt(LocalizedText::Attach(S::Label("Title", p, "<b>Enjoying Lanesong?</b>", 64.0f, S::kInk), "630"),
              50.0f, {kPanelWidth - 80.0f, 90.0f});
  S::CentreAt(
      LocalizedText::Attach(S::Label("Message", p, "Tap a star to rate the game.", 44.0f, S::kMuted), "631"),
      150.0f, {kPanelWidth - 80.0f, 70.0f});

  engine::RectTransform* stars = UIFactory::CreateRect("Stars", p);
  S::CentreAt(stars, 250.0f, {RatePopUp::kStars * kStarSize + (RatePopUp::kStars - 1) * kStarGap, kStarSize});
  // Stars are pushed in ascending order, so star n sits at index n - 1, which StarClicked relies
  // on.
  for (int number = 1; number <= RatePopUp::kStars; ++number)
    popup->starVS.push_back(Star(&stars->transform(), number, popup));

  engine::Button* later = LocalizedText::Attach(S::Pill("Later", p, "Later", S::kLine, S::kInk), "632");
  later->onClick.AddListener([popup] { popup->LateTap(); });
  S::CentreAt(later, 460.0f, {350.0f, 120.0f});
  engine::Text* thanks =
      LocalizedText::Attach(S::Label("Thanks", p, "<b>Thank you!</b>", 52.0f, S::kInk), "633");
  S::CentreAt(thanks, 460.0f, {kPanelWidth - 80.0f, 120.0f});
  // "Later" and the thanks share one place, and this visual shows one of them at a time. Index 0
  // is the button and 1 the text, as OnActived and RateAfterDelay expect.
  auto* buttons = root->gameObject()->AddComponent<engine::MultiStateVisual>();
  buttons->AddState("later", {later->gameObject()});
  buttons->AddState("thanks", {thanks->gameObject()});
  popup->buttonVS = buttons;
  return root->gameObject();
}

}  // namespace

void RatePopUp::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::Rating, Build);
}

void RatePopUp::OnActived(const std::any& data) {
  Controller::OnActived(data);
  if (buttonVS) buttonVS->SetState(0);
  for (const auto& star : starVS)
    if (star) star->SetState(0);
  ratedStar = 0;
  isRating = false;
}

void RatePopUp::StarClicked(int star) {
  ratedStar = star;
  // With star 3 tapped, indices 0 to 2 are lit and 3 and 4 go dark, so a lower second choice also
  // takes light away.
  for (int i = 0; i < static_cast<int>(starVS.size()); ++i)
    if (starVS[i]) starVS[i]->SetState(i < star ? 1 : 0);
  // One pending step: a second star restarts it, so the store or the feedback opens once.
  StopRoutine(pending_);
  pending_ = StartRoutine(RateAfterDelay());
}

engine::Routine RatePopUp::RateAfterDelay() {
  // From here LateTap does nothing, so the popup cannot be dismissed as "later" once a star is
  // chosen.
  isRating = true;
  if (buttonVS) buttonVS->SetState(1);
  co_await engine::Seconds(kRateDelay);
  // Closed meanwhile (the back key): its exit animation is still running, but nothing follows.
  if (!IsPopupOpen(SceneName())) co_return;
  // A rating equal to the minimum counts as good: with a minimum of 4, three stars lead to the
  // feedback and four to the store. `ratedStar` is read after the wait, so the latest tap decides.
  if (ratedStar < CurrentRemoteConfig()->minRatingStar) {
    OnClose();
    PopupController::Instance()->Popup(PopupNames::Feedback);  // at once, while this popup is still leaving
  } else {
    RateTap();
  }
}

void RatePopUp::RateTap() {
  // KeyRate is written only after the page really opened; a failed opening shows a toast and
  // leaves it untouched. A failed save is only logged, and the popup closes in all of these cases.
  if (PageLink::Open(GameConstant::GoogleURL())) {
    engine::Settings::SetInt(KeyRate, 1);
    if (const engine::IoResult saved = engine::Settings::Save(); !saved)
      engine::Log::Error("The rating was not stored: " + saved.error);
  } else if (PopupController* popups = PopupController::Instance()) {
    popups->Toast(std::string(Localization::Get("634", "The store page could not be opened.")));
  }
  OnClose();
}

void RatePopUp::LateTap() {
  if (!isRating) OnClose();
}

}  // namespace game
