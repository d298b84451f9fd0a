#pragma once
// The home list's watch-an-ad cell: its button asks for a rewarded video and the video's reward
// adds 5 diamonds. It listens only while shown, so a cell scrolled away and recycled pays nothing.
#include "platform/core/Event.h"
#include "platform/ui/RecyclingListView.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"
#include "session/ads/RewardedRequest.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemWatchAds : public engine::RecyclingListCell {
 public:
  static constexpr const char* WATCH_ADS_REWARD = "WatchAdsReward";
  static constexpr int kRewardDiamonds = 5;

  // The cell as the home list shows it: a line of text and a "Watch" button.
  static ItemWatchAds* Build(engine::Transform* parent);

  // Bound to the cell's button.
  void WatchAdsReward();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);

  RewardedRequest request_{WATCH_ADS_REWARD, "free_diamond"};
  engine::Subscription ads_;
};

}  // namespace game
