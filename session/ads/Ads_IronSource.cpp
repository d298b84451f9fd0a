/*
 * Runs the shared ad network behind the AdsBase interface: Init starts it, subscribes to its
 * events and launches a coroutine that keeps an interstitial loaded. The network's events do not
 * say which request they belong to, so one slot per ad kind remembers it. A show copies the
 * request into its slot before calling the network, and the events that follow pass that slot on,
 * serial included. A refused show leaves the slot alone and reports the request itself.
 */
#include "session/ads/Ads_IronSource.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/Network.h"
#include "platform/services/AdNetworkSimulator.h"
#include "session/ads/AdsManager.h"

namespace game {

namespace {

// The request the ad about to show answers to: its id, placement, data and serial; the slot keeps
// its own load state.
void TakeRequest(AdsData& slot, const AdsData& request) {
  slot.id = request.id;
  slot.placement = request.placement;
  slot.data = request.data;
  slot.number = request.number;
}

engine::AdNetworkSimulator& Network() {
  return engine::AdNetworkSimulator::Shared();
}
}  // namespace

void Ads_IronSource::Init() {
  // Either failed check returns before SetInited, so no preload loop starts and shows are refused.
  if (!Network().ValidateIntegration()) {
    engine::Log::Error(adsConfig.name + ", integration check failed");
    return;
  }
  if (!Network().Init(adsConfig.adAppID())) return;
  rewardedAdsData = AdsData();
  interstitialAdsData = AdsData();
  // Subscribing comes before the preload loop starts, so the outcome of its first load is not
  // missed.
  ListenToNetwork();
  SetInited();
  StartRoutine(PreloadLoop());
}

void Ads_IronSource::ListenToNetwork() {
  auto& events = Network().events;
  network_.clear();
  network_.push_back(events.interstitialReady.Subscribe(this, [this] {
    interstitialAdsData.isRequesting = false;
    interstitialAdsData.isLoaded = true;
    Interstitial_OnAdLoaded(this, nullptr, ADS_EVENT::INTERSTITIAL_LOAD_SUCCESS, interstitialAdsData);
  }));
  network_.push_back(events.interstitialLoadFailed.Subscribe(this, [this](const std::string&) {
    // Without this reset after a failure, Interstitial_Request would return early in every later
    // round and no interstitial would load again.
    interstitialAdsData.isRequesting = false;
    interstitialAdsData.isLoaded = false;
    Interstitial_OnAdFailedToLoad(this, nullptr, ADS_EVENT::INTERSTITIAL_LOAD_FAILED, interstitialAdsData);
  }));
  network_.push_back(events.interstitialOpened.Subscribe(this, [this] {
    Interstitial_OnAdOpening(this, nullptr, ADS_EVENT::INTERSTITIAL_OPEN, interstitialAdsData);
  }));
  network_.push_back(events.interstitialClosed.Subscribe(this, [this] {
    Interstitial_OnAdClosed(this, nullptr, ADS_EVENT::INTERSTITIAL_CLOSE, interstitialAdsData);
  }));
  network_.push_back(events.rewardedAvailabilityChanged.Subscribe(this, [this](bool available) {
    // Losing availability changes only the flag and raises no event. Shows ask the network itself,
    // not this flag.
    rewardedAdsData.isLoaded = available;
    if (available) Rewarded_OnAdLoaded(this, nullptr, ADS_EVENT::REWARDED_ADS_LOAD_SUCCESS, rewardedAdsData);
  }));
  network_.push_back(events.rewardedOpened.Subscribe(
      this, [this] { Rewarded_OnAdOpening(this, nullptr, ADS_EVENT::REWARDED_ADS_OPEN, rewardedAdsData); }));
  network_.push_back(events.rewardedRewarded.Subscribe(this, [this] {
    // The slot's number is the serial of the show, by which the manager recognises a repeated
    // reward.
    Rewarded_OnUserEarnedReward(this, nullptr, ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS, rewardedAdsData);
  }));
  network_.push_back(events.rewardedClosed.Subscribe(
      this, [this] { Rewarded_OnAdClosed(this, nullptr, ADS_EVENT::REWARDED_ADS_CLOSE, rewardedAdsData); }));
  // A failed show would otherwise leave the requester waiting for an outcome that never comes.
  network_.push_back(events.rewardedShowFailed.Subscribe(this, [this](const std::string&) {
    Rewarded_OnAdFailedToShow(this, nullptr, ADS_EVENT::REWARDED_ADS_SHOW_FAILED, rewardedAdsData);
  }));
}

engine::Routine Ads_IronSource::PreloadLoop() {
  co_await engine::RealSeconds(adsConfig.delayRequest);
  double accumulated = 0.0;
  for (;;) {
    while (!engine::Network::IsReachable()) co_await engine::NextFrame();
    while (!isInited) co_await engine::NextFrame();
    // Checked in every pass, so a value set to 0 later also ends the loop, and it does not start
    // again by itself.
    if (adsConfig.totalCache <= 0) co_return;
    // Adds up frame times: at the default 5 seconds, ten frames of 0.5 reach 5.0 and the requests
    // go out. Frames spent waiting for the network to be reachable are not counted.
    // requestInterval must be above 0, because this branch holds the wait that yields between
    // rounds.
    if (accumulated < adsConfig.requestInterval) {
      accumulated += engine::Time::unscaledDeltaTime;
      co_await engine::NextFrame();
      continue;
    }
    accumulated = 0.0;
    Interstitial_Request();
    Rewarded_Request();
  }
}

// Keeps at most one load in flight, and starts none while an interstitial is ready. The result is
// a copy of the slot, not a live view.
AdsData Ads_IronSource::Interstitial_Request() {
  if (interstitialAdsData.isRequesting) return interstitialAdsData;
  if (!Network().IsInterstitialReady()) {
    // Set before the load call, so that an answer arriving inside the call can clear it and is not
    // overwritten.
    interstitialAdsData.isRequesting = true;
    Network().LoadInterstitial();
    engine::Log::Info("Interstitial_Request!");
  }
  return interstitialAdsData;
}

// Starts no load; video availability comes from the network through rewardedAvailabilityChanged.
AdsData Ads_IronSource::Rewarded_Request() {
  return rewardedAdsData;
}

bool Ads_IronSource::Interstitial_Show(const AdsData& data) {
  if (!isInited) return false;
  if (!Network().IsInterstitialReady()) {
    // Reports `data` and not the slot, which still describes the last request that was shown.
    Interstitial_OnNotAvailable(this, nullptr, ADS_EVENT::INTERSTITIAL_NOT_AVAILABLE, data);
    engine::Log::Info(adsConfig.name + ", Interstitial_Show Fail: IsLoaded() == false");
    return false;
  }
  TakeRequest(interstitialAdsData, data);
  Network().ShowInterstitial();
  engine::Log::Info(adsConfig.name + ", Interstitial_Show: " + data.id);
  return true;
}

bool Ads_IronSource::Rewarded_Show(const AdsData& data) {
  if (!isInited) return false;
  // Reported as not available, so the requester still gets an outcome. Interstitials have this
  // check in AdsManager::Interstitial_Show, which returns without an event.
  if (!AdsManager::AdsEnabled()) {
    Rewarded_OnNotAvailable(this, nullptr, ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE, data);
    return false;
  }
  if (!Network().IsRewardedVideoAvailable()) {
    Rewarded_OnNotAvailable(this, nullptr, ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE, data);
    engine::Log::Info(adsConfig.name + ", Rewarded_Show Fail: isLoaded == false");
    return false;
  }
  // Must precede the show call, since events carry the slot. If the slot still held serial 4 while
  // 5 was being shown, the reward would arrive as 4 and the manager would drop it as already paid.
  TakeRequest(rewardedAdsData, data);
  Network().ShowRewardedVideo();
  engine::Log::Info(adsConfig.name + ", Rewarded_Show: " + data.id);
  return true;
}

// Tests the same conditions as Rewarded_Show, so true means a show would be accepted at this
// moment.
bool Ads_IronSource::Rewarded_HasCache() const {
  return isInited && AdsManager::AdsEnabled() && Network().IsRewardedVideoAvailable();
}

void Ads_IronSource::OnApplicationPause(bool paused) {
  Network().OnApplicationPause(paused);
}

}  // namespace game
