/*
 * Ties a rewarded video to its caller by keeping the serial from Show until IsOwnReward sees the
 * matching success event.
 */
#include "session/ads/RewardedRequest.h"

#include "session/ads/AdsManager.h"

namespace game {

bool RewardedRequest::Show(std::any data) {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return false;
  serial_ = ads->Rewarded_Show(AdsData(id_, placement_, std::move(data)));
  return serial_ != 0;
}

bool RewardedRequest::IsOwnReward(ADS_EVENT adsEvent, const AdsData& data) {
  if (adsEvent != ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS || serial_ == 0) return false;
  if (data.id != id_ || data.number != serial_) return false;
  // Clearing the serial makes a repeat of the same event return false.
  serial_ = 0;
  return true;
}

}  // namespace game
