/*
 * Builds the watch-an-ad cell and pays diamonds once its video has earned the reward. A tap runs
 * WatchAdsReward, which only asks for the video; payment comes later and separately, through the
 * ads event that reaches OnAdsEvent. The subscription lives from OnEnable to OnDisable, so a
 * reward event raised while the cell is disabled is not handled here.
 */
#include "screens/songlist/ItemWatchAds.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/ads/AdsManager.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/GameServices.h"
#include "shell/look/MenuStyle.h"

namespace game {

using engine::UIFactory;
using S = MenuStyle;

ItemWatchAds* ItemWatchAds::Build(engine::Transform* parent) {
  engine::RectTransform* root = UIFactory::CreateRect("WatchAds", parent);
  auto* cell = root->gameObject()->AddComponent<ItemWatchAds>();
  engine::Image* card = S::Card("Card", &root->transform(), S::kGold);
  card->rectTransform()->Stretch(30.0f, 12.0f, 30.0f, 12.0f);
  engine::Image* gem = UIFactory::CreateImage("Diamond", &card->transform(), engine::Color::White(),
                                              S::Picture("Art/UI/diamond"));
  gem->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {50.0f, 0.0f}, {110.0f, 110.0f});
  // The picture and the text below are decoration, so they are kept from catching touches.
  gem->raycastTarget = false;
  engine::Text* line = LocalizedText::Attach(
      S::Label("Offer", &card->transform(), "<b>+5 diamonds</b>\nWatch a short video", 40.0f, S::kInk),
      "303");
  line->alignment = engine::TextAnchor::MiddleLeft;
  line->rectTransform()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {200.0f, 0.0f}, {520.0f, 150.0f});
  line->raycastTarget = false;
  engine::Button* watch =
      LocalizedText::Attach(S::Pill("Watch", &card->transform(), "Watch", S::kNight, S::kCard, 44.0f), "304");
  watch->GetComponent<engine::RectTransform>()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-30.0f, 0.0f},
                                                      {190.0f, 100.0f});
  // The handler holds the cell by raw pointer; the button sits under the cell's own object and
  // must not outlive it.
  watch->onClick.AddListener([cell] { cell->WatchAdsReward(); });
  return cell;
}

void ItemWatchAds::WatchAdsReward() {
  request_.Show();
}

void ItemWatchAds::OnEnable() {
  ads_ = AdsManager::OnAdsEvent.Subscribe(this,
                                          [this](ADS_EVENT e, const AdsData& data) { OnAdsEvent(e, data); });
}

void ItemWatchAds::OnDisable() {
  ads_.Reset();
}

void ItemWatchAds::OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  // Other components, such as RewardAdClick, listen to the same event, so the request has to
  // recognise the reward as its own before paying. Without a GameServices instance nothing is
  // paid.
  if (request_.IsOwnReward(adsEvent, data) && GameServices::instance)
    GameServices::instance->RewardAdDiamonds(kRewardDiamonds);
}

}  // namespace game
