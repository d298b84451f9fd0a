#pragma once
// The "WatchAds" popup, opened when the player cannot afford a song or an instrument: a short
// video for 5 diamonds. The video's reward adds them and closes the popup; no video leaves it open
// under the ad manager's notice.
#include <any>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"
#include "session/ads/RewardedRequest.h"
#include "shell/navigation/Controller.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class WatchAdsPopup : public Controller {
 public:
  static constexpr const char* WATCH_ADS_REWARD_POPUP = "WATCH_ADS_REWARD_POPUP";
  static constexpr int kRewardDiamonds = 5;

  engine::Ref<engine::Text> content;

  // Registers the popup's template under "Popups/WatchAds".
  static void Register();

  void OnActived(const std::any& data) override;
  void OnDeactived() override;
  // Bound to the popup's watch button.
  void OnWatchAds();

 private:
  void OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);

  RewardedRequest request_{WATCH_ADS_REWARD_POPUP, "free_diamond_popup"};
  engine::Subscription ads_;
};

}  // namespace game
