#pragma once
// The one service all ad traffic goes through: callers ask it for interstitials and rewarded ads
// with an AdsData and listen to OnAdsEvent for the outcome of their own request id. The ad-network
// back ends plug in behind it; with none attached no rewarded ad is ever ready
// (Rewarded_HasCache is false), so every screen keeps its watch-an-ad choice hidden and nothing is shown.
#include "platform/core/Event.h"
#include "platform/core/SingletonComponent.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"

namespace game {

// Instance() is the live service, or null when the scene has none; a second one goes at once.
class AdsManager : public engine::SingletonComponent<AdsManager> {
 public:
  // Every outcome of a request with a non-empty id, for the caller that made it.
  static engine::Event<ADS_EVENT, const AdsData&> OnAdsEvent;

  bool inited = false;
  double lastTimeInterstitial_Show = 0.0;  // real seconds

  // Starts the back ends, once: "-----> AdsManager Inited!".
  void Init();
  // Logs "rewarded_ads_click" with the placement, then offers the request to the back ends.
  void Rewarded_Show(const AdsData& data);
  void Interstitial_Show(const AdsData& data);
  // Whether a rewarded ad is ready to show now.
  bool Rewarded_HasCache() const;
};

}  // namespace game
