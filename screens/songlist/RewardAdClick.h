#pragma once
// A free-diamond button (the "+" beside the top bar's diamonds): a tap asks for a rewarded video,
// and the video's reward pays by the button's type: 5 diamonds, or for `Life` only the
// session's life hook (there is no life counter).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"
#include "session/ads/RewardedRequest.h"

namespace game {

class RewardAdClick : public engine::Component {
 public:
  static constexpr const char* AD_REWARD_CLICK = "AdRewardClick";
  static constexpr int kRewardDiamonds = 5;
  enum class AdRewardType { Diamond = 0, Life = 1 };

  AdRewardType adRewardType = AdRewardType::Diamond;

  // Logs "free_diamond_click" for the diamond type, then asks for the video.
  void AdRewardClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);

  RewardedRequest request_{AD_REWARD_CLICK, "free_diamond"};
  engine::Subscription ads_;
};

}  // namespace game
