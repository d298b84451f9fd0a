#pragma once
// One caller's rewarded video: asks the ad manager under the caller's id and placement, and tells
// the caller which event is the reward of the video it asked for. Listeners match on id, so two
// pieces with one id (two visible watch-an-ad cells) hear each other's videos; the serial the
// manager returns tells them apart, and a reward is recognised once.
#include <any>
#include <string>
#include <utility>

#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"

namespace game {

class RewardedRequest {
 public:
  RewardedRequest(std::string id, std::string placement)
      : id_(std::move(id)), placement_(std::move(placement)) {}

  const std::string& id() const { return id_; }
  // Asks for a video with `data` attached; false when none was shown (no manager, not started, no video).
  bool Show(std::any data = {});
  // True for the reward event of the video this request showed, once; false for every other event.
  bool IsOwnReward(ADS_EVENT adsEvent, const AdsData& data);

 private:
  std::string id_;
  std::string placement_;
  int serial_ = 0;  // 0: no video of ours is up
};

}  // namespace game
