#pragma once
// The ad back end on the ad network (AdNetworkSimulator on a desktop). It keeps its own AdsData for
// the ad in flight of each kind: a show copies the caller's id, placement, data and serial into it,
// so the open, reward and close events of an ad carry the request that showed it. A preload loop
// asks for an interstitial every `requestInterval` seconds while the device has a network.
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "session/ads/AdsBase.h"

namespace engine {
class AdNetworkSimulator;
}

namespace game {

class Ads_IronSource : public AdsBase {
 public:
  AdsData interstitialAdsData;
  AdsData rewardedAdsData;

  void Init() override;
  AdsData Interstitial_Request() override;
  bool Interstitial_Show(const AdsData& data) override;
  AdsData Rewarded_Request() override;
  bool Rewarded_Show(const AdsData& data) override;
  bool Rewarded_HasCache() const override;
  void OnApplicationPause(bool paused) override;

 private:
  void ListenToNetwork();
  engine::Routine PreloadLoop();

  std::vector<engine::Subscription> network_;
};

}  // namespace game
