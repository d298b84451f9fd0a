/*
 * Turns a tap on the button of the same object into a request for a rewarded video and pays when
 * the reward event arrives. Awake binds the tap once, whereas the ads subscription follows enable
 * and disable.
 */
#include "screens/songlist/RewardAdClick.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/GameServices.h"

namespace game {

void RewardAdClick::Awake() {
  if (auto* button = gameObject()->GetComponent<engine::Button>())
    button->onClick.AddListener([this] { AdRewardClick(); });
}

void RewardAdClick::OnEnable() {
  ads_ = AdsManager::OnAdsEvent.Subscribe(this,
                                          [this](ADS_EVENT e, const AdsData& data) { OnAdsEvent(e, data); });
}

void RewardAdClick::OnDisable() {
  ads_.Reset();
}

void RewardAdClick::AdRewardClick() {
  if (adRewardType == AdRewardType::Diamond)
    AnalyticHelper::Log("free_diamond_click", {std::string("diamond"), kRewardDiamonds});
  request_.Show();
}

void RewardAdClick::OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  // The ads event is shared, so rewards requested elsewhere, such as by ItemWatchAds, are dropped
  // here before the type decides what is paid.
  if (!request_.IsOwnReward(adsEvent, data) || !GameServices::instance) return;
  if (adRewardType == AdRewardType::Life)
    GameServices::instance->RewardAdLife();
  else
    GameServices::instance->RewardAdDiamonds(kRewardDiamonds);
}

}  // namespace game
