#pragma once
// The one service all ad traffic goes through: callers ask it for interstitials and rewarded ads
// with an AdsData and listen to OnAdsEvent for the outcome of their own request. The back ends
// (adsItems, in order of preference) sit behind it; as it wakes without any it gets the ad network's.
//
// Each rewarded show gets a serial, returned to the caller and carried in AdsData::number by every
// event of that ad; the reward event passes at most once per serial, so a caller that credits only
// its own serial credits one video once, however many listeners share its id.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/SingletonComponent.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"

namespace game {

class AdsBase;

// Instance() is the live service, or null when the scene has none; a second one goes at once.
class AdsManager : public engine::SingletonComponent<AdsManager> {
 public:
  // Every outcome of a request with a non-empty id, for the caller that made it.
  static engine::Event<ADS_EVENT, const AdsData&> OnAdsEvent;
  // Shows the "ads not available" notice (title, message); the popups layer puts in the "Confirm" box.
  static std::function<void(const std::string& title, const std::string& message)> showNotice;

  std::vector<AdsBase*> adsItems;
  bool inited = false;
  double lastTimeInterstitial_Show = 0.0;  // real seconds

  // Whether ads are on for this version (the remote configuration's enableAdsByVersion).
  static bool AdsEnabled();

  // Starts the back ends and connects their events, once: "-----> AdsManager Inited!".
  void Init();
  // Logs "rewarded_ads_click" with the placement, then offers the request to the back ends. The
  // serial of the video shown, or 0 when none was. With the developer switch "adsOff" no back end
  // is asked: a "TEST" toast shows and the reward (then the close) comes in the next frame, after
  // the caller has taken the serial.
  int Rewarded_Show(const AdsData& data);
  void Interstitial_Show(const AdsData& data);
  // Whether a rewarded ad is ready to show now.
  bool Rewarded_HasCache() const;
  void HandleOnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);

  void Update() override;

 protected:
  void OnSingletonAwake() override;
  void OnSingletonDestroy() override;

 private:
  // Every ad's outcome goes to the run report (serial, id, outcome).
  static void ReportShow(ADS_EVENT adsEvent, const AdsData& data);

  int GrantForTest(AdsData numbered);

  std::vector<AdsData> testGrants_;  // rewarded shows answered at once, paid in the next frame
  int nextSerial_ = 1;
  int lastRewardedSerial_ = 0;  // serials rise, so a reward at or below this one was paid
};

}  // namespace game
