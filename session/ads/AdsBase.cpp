/*
 * Turns each callback of an ad back end into two effects in a fixed order: an analytics event
 * logged under a fixed name, then the outcome passed on through HandleAds_Event. The handlers
 * differ only in that name. The event code and the AdsData come from the caller and go on
 * unexamined, and the two leading pointers are ignored. Load flags and other slot state must
 * therefore be up to date before a handler is called.
 */
#include "session/ads/AdsBase.h"

#include "session/ads/AnalyticHelper.h"

namespace game {

// Logging comes first, so the analytics entry precedes whatever a listener does in response, such
// as asking for another ad.
void AdsBase::Report(const char* analyticsEvent, ADS_EVENT adsEvent, const AdsData& data) {
  AnalyticHelper::Log(analyticsEvent);
  HandleAds_Event(adsEvent, data);
}

void AdsBase::Interstitial_OnAdClosed(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("interstitial_close", adsEvent, data);
}
void AdsBase::Interstitial_OnAdLoaded(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("interstitial_load_success", adsEvent, data);
}
void AdsBase::Interstitial_OnAdFailedToLoad(const void*, const void*, ADS_EVENT adsEvent,
                                            const AdsData& data) {
  Report("interstitial_load_failed", adsEvent, data);
}
void AdsBase::Interstitial_OnAdOpening(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("interstitial_open", adsEvent, data);
}
void AdsBase::Interstitial_OnNotAvailable(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("interstitial_not_available", adsEvent, data);
}
void AdsBase::Rewarded_OnAdLoaded(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("rewarded_ads_load_success", adsEvent, data);
}
void AdsBase::Rewarded_OnAdFailedToLoad(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("rewarded_ads_load_failed", adsEvent, data);
}
void AdsBase::Rewarded_OnAdFailedToShow(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("rewarded_ads_show_failed", adsEvent, data);
}
// Logs on each call, repeats included: AdsManager::HandleOnAdsEvent drops a repeated reward only
// later, so this count can exceed the rewards paid.
void AdsBase::Rewarded_OnUserEarnedReward(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("rewarded_ads_show_success", adsEvent, data);
}
void AdsBase::Rewarded_OnAdClosed(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("rewarded_ads_close", adsEvent, data);
}
void AdsBase::Rewarded_OnAdOpening(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("rewarded_ads_open", adsEvent, data);
}
void AdsBase::Rewarded_OnNotAvailable(const void*, const void*, ADS_EVENT adsEvent, const AdsData& data) {
  Report("rewarded_ads_not_available", adsEvent, data);
}

}  // namespace game
