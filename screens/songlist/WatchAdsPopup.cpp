/*
 * Offers diamonds for watching a rewarded video. Register puts Build under the popup's template
 * name, and Build makes the whole view in code and wires its buttons to the popup. While active,
 * the popup listens to the ad manager's events: OnWatchAds only asks for the video, and the
 * payment waits until OnAdsEvent sees the matching reward.
 */
#include "screens/songlist/WatchAdsPopup.h"

#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/ads/AdsManager.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/GameServices.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "shell/navigation/ZoomAnimation.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

constexpr float kPanelWidth = 860.0f;

engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = UIFactory::CreateRect(PopupNames::WatchAds, parent);
  // The button handlers below hold this as a bare pointer; it sits on the root object that their
  // buttons are children of.
  auto* popup = root->gameObject()->AddComponent<WatchAdsPopup>();
  // The shade takes the touches beside the panel, and a tap on it closes the offer.
  engine::Button* shade =
      UIFactory::CreateButton("Shade", &root->transform(), "", {}, S::kNight.WithAlpha(0.7f));
  S::CoverWindow(shade);
  shade->onClick.AddListener([popup] { popup->OnClose(); });
  engine::Image* panel = S::Card("Panel", &root->transform(), S::kCard);
  panel->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kPanelWidth, 700.0f});
  engine::Transform* p = &panel->transform();
  engine::Image* gem =
      UIFactory::CreateImage("Diamond", p, engine::Color::White(), S::Picture("Art/UI/diamond"));
  S::CentreAt(gem, 50.0f, {160.0f, 160.0f});
  gem->raycastTarget = false;
  // Left empty here, since OnActived writes the text with the reward amount on each opening.
  popup->content = TextFromData::Mark(S::Label("Content", p, "", 48.0f, S::kInk));
  S::CentreAt(popup->content.Get(), 240.0f, {kPanelWidth - 100.0f, 200.0f});

  engine::Button* later =
      LocalizedText::Attach(S::Pill("Later", p, "Later", S::kLine, S::kInk, 52.0f), "305");
  later->onClick.AddListener([popup] { popup->OnClose(); });
  engine::Button* watch =
      LocalizedText::Attach(S::Pill("Watch", p, "Watch", S::kInk, S::kCard, 52.0f), "304");
  watch->onClick.AddListener([popup] { popup->OnWatchAds(); });
  S::At(later, {60.0f, 530.0f}, {350.0f, 120.0f});
  // 410 is the button's 350 width plus the 60 margin that Later has on the left: 860 - 410 = 450,
  // and 450 + 350 ends 60 short of the panel's 860.
  S::At(watch, {kPanelWidth - 410.0f, 530.0f}, {350.0f, 120.0f});

  auto* animation = root->gameObject()->AddComponent<ZoomAnimation>();
  // Shade and panel get a canvas group each, so the animation can treat them separately.
  animation->Background = shade->gameObject()->AddComponent<engine::CanvasGroup>();
  animation->Panel = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  popup->SceneAnimation = animation;
  popup->doAnimation = true;
  return root->gameObject();
}

}  // namespace

void WatchAdsPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::WatchAds, Build);
}

void WatchAdsPopup::OnActived(const std::any& data) {
  Controller::OnActived(data);
  if (content)
    content->SetText(Localization::Format("26", "Let's watch a short video\nto earn {0} diamonds for free!",
                                          kRewardDiamonds));
  ads_ = AdsManager::OnAdsEvent.Subscribe(this, [this](ADS_EVENT e, const AdsData& d) { OnAdsEvent(e, d); });
  engine::RunReport::Append("watchAdsPopup", {{"t", engine::Time::realtimeSinceStartup}, {"shown", true}});
}

void WatchAdsPopup::OnDeactived() {
  // Ends the subscription taken in OnActived, so a closed popup does not react to a later reward.
  ads_.Reset();
  engine::RunReport::Append("watchAdsPopup", {{"t", engine::Time::realtimeSinceStartup}, {"shown", false}});
  Controller::OnDeactived();
}

void WatchAdsPopup::OnWatchAds() {
  request_.Show();
}

void WatchAdsPopup::OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  // The ad event is shared, so other kinds of event and rewards asked for elsewhere arrive here
  // too; without this test they would also pay out 5 diamonds.
  if (!request_.IsOwnReward(adsEvent, data)) return;
  if (GameServices::instance) GameServices::instance->RewardAdDiamonds(kRewardDiamonds);
  OnClose();
}

}  // namespace game
