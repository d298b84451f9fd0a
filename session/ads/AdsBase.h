/*
 * Lets the ad manager drive a network through pure virtual request, show and cache calls, while
 * the outcomes travel back through one std::function. A subclass implements those calls and
 * invokes the matching handler when its network reports something. The setup order is: fill
 * adsConfig, call Init, then connect OnAdsEvent.
 */
#pragma once
// The base of an ad back end. The network's callbacks come through the On... operations, each of
// which logs its analytics event and hands the outcome to HandleAds_Event, which raises OnAdsEvent
// for the ad manager.
#include <deque>
#include <functional>

#include "platform/core/Component.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsConfig.h"
#include "session/ads/AdsData.h"

namespace game {

class AdsBase : public engine::Component {
 public:
  // Must be filled before Init: Ads_IronSource reads the app id there and takes its preload timing
  // from here.
  AdsConfig adsConfig;
  std::deque<AdsData> queueInterstitial;
  std::deque<AdsData> queueRewarded;
  // Stays false when start-up fails; Ads_IronSource then refuses shows without raising an event.
  bool isInited = false;
  int currentInterstitialCaller = 0;
  int currentRewardedCaller = 0;
  // The outcome of every callback; a no-op until the ad manager connects.
  std::function<void(ADS_EVENT, const AdsData&)> OnAdsEvent = [](ADS_EVENT, const AdsData&) {};

  // The default leaves isInited false, so an override has to call SetInited itself once it has
  // succeeded.
  virtual void Init() {}
  virtual AdsData Interstitial_Request() = 0;
  // True means the ad went to the network and the manager stops looking; false makes it try the
  // next back end.
  virtual bool Interstitial_Show(const AdsData& data) = 0;
  virtual void Interstitial_OnAdClosed(const void* sender, const void* e, ADS_EVENT adsEvent,
                                       const AdsData& data);
  virtual void Interstitial_OnAdLoaded(const void* sender, const void* e, ADS_EVENT adsEvent,
                                       const AdsData& data);
  virtual void Interstitial_OnAdFailedToLoad(const void* sender, const void* e, ADS_EVENT adsEvent,
                                             const AdsData& data);
  virtual void Interstitial_OnAdOpening(const void* sender, const void* e, ADS_EVENT adsEvent,
                                        const AdsData& data);
  virtual void Interstitial_OnNotAvailable(const void* sender, const void* e, ADS_EVENT adsEvent,
                                           const AdsData& data);
  virtual AdsData Rewarded_Request() = 0;
  // `data.number` must already hold the serial, because the events of this ad carry it back to the
  // manager. True says only that a show began; the reward is a separate event.
  virtual bool Rewarded_Show(const AdsData& data) = 0;
  virtual bool Rewarded_HasCache() const = 0;
  virtual void Rewarded_OnAdLoaded(const void* sender, const void* e, ADS_EVENT adsEvent,
                                   const AdsData& data);
  virtual void Rewarded_OnAdFailedToLoad(const void* sender, const void* e, ADS_EVENT adsEvent,
                                         const AdsData& data);
  virtual void Rewarded_OnAdFailedToShow(const void* sender, const void* e, ADS_EVENT adsEvent,
                                         const AdsData& data);
  virtual void Rewarded_OnUserEarnedReward(const void* sender, const void* args, ADS_EVENT adsEvent,
                                           const AdsData& data);
  virtual void Rewarded_OnAdClosed(const void* sender, const void* e, ADS_EVENT adsEvent,
                                   const AdsData& data);
  virtual void Rewarded_OnAdOpening(const void* sender, const void* e, ADS_EVENT adsEvent,
                                    const AdsData& data);
  virtual void Rewarded_OnNotAvailable(const void* sender, const void* e, ADS_EVENT adsEvent,
                                       const AdsData& data);
  virtual void SetInited() { isInited = true; }
  // OnAdsEvent must hold a callable, since invoking an empty std::function throws
  // std::bad_function_call. To disconnect, assign a no-op, not nullptr.
  virtual void HandleAds_Event(ADS_EVENT adsEvent, const AdsData& data) { OnAdsEvent(adsEvent, data); }

 private:
  void Report(const char* analyticsEvent, ADS_EVENT adsEvent, const AdsData& data);
};

}  // namespace game
