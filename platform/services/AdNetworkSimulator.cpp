/*
 * Simulates interstitial and rewarded ads with timers, random draws and a queue of events. Init
 * must succeed first: it installs the frame hook that calls Advance, and loads and shows do
 * nothing before it. Show, Click and Close change state at once but put their events in next_,
 * which the following Advance delivers before it moves the countdown and the load timers. Load
 * results and the end of a rewarded countdown are raised directly from Advance.
 */
#include "platform/services/AdNetworkSimulator.h"

#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/Network.h"

namespace engine {

AdNetworkOptions AdNetworkSimulator::options;

std::optional<AdRewardMode> ParseAdRewardMode(const std::string& text) {
  if (text == "before-close") return AdRewardMode::BeforeClose;
  if (text == "after-close") return AdRewardMode::AfterClose;
  if (text == "twice") return AdRewardMode::Twice;
  return std::nullopt;
}

int AdNetworkSimulator::ShownAd::SecondsLeft() const {
  const double countdown = kind == AdKind::Interstitial ? kInterstitialCountdown : kRewardedCountdown;
  // With 1.2 s of a 3 s countdown elapsed, 1.8 s are left and 2 is returned.
  const double left = countdown - elapsed;
  return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

AdNetworkSimulator& AdNetworkSimulator::Shared() {
  static AdNetworkSimulator network;
  return network;
}

AdNetworkSimulator::AdNetworkSimulator() {
  Reset();
  resetHook_ = Engine::AddResetHook([this] { Reset(); });
}

// Subscribers in events and the reset hook itself survive this; queued events are dropped
// undelivered.
void AdNetworkSimulator::Reset() {
  inited_ = false;
  paused_ = false;
  interstitialReady_ = false;
  rewardedReady_ = false;
  interstitialLoad_.reset();
  rewardedLoad_.reset();
  shown_.reset();
  next_.clear();
  random_.seed(options.seed);
  frameHook_.Reset();
}

bool AdNetworkSimulator::Init(const std::string& appKey) {
  if (inited_) return true;
  if (appKey.empty()) {
    Log::Error("Ad network: no app key set, ads stay off");
    return false;
  }
  inited_ = true;
  // Seeded again because options may have changed since the last Reset.
  random_.seed(options.seed);
  frameHook_ = Engine::AddHook(FramePhase::BeginFrame, [this] { Advance(Time::unscaledDeltaTime); });
  StartRewardedLoad(options.loadDelay);
  return true;
}

// A chance of 0 or 1 is settled without using up a random number. Otherwise the 32-bit draw is
// scaled to 0 up to but not including 1, so 0.25 succeeds for draws below 1073741824.
bool AdNetworkSimulator::Draw(double chance) {
  if (chance <= 0) return false;
  if (chance >= 1) return true;
  return static_cast<double>(random_()) / 4294967296.0 < chance;
}

void AdNetworkSimulator::LoadInterstitial() {
  if (!inited_ || interstitialLoad_ || interstitialReady_) return;
  interstitialLoad_ = Load{options.loadDelay};
}

void AdNetworkSimulator::StartRewardedLoad(double delay) {
  if (!rewardedLoad_ && !rewardedReady_) rewardedLoad_ = Load{delay};
}

void AdNetworkSimulator::ShowInterstitial() {
  if (!inited_) return;
  if (shown_ || !interstitialReady_) {
    next_.push_back(
        [this] { events.interstitialShowFailed.Invoke(shown_ ? "Another ad is showing" : "No ad loaded"); });
    return;
  }
  // The loaded ad is used up even if the show then fails; another needs a new LoadInterstitial
  // call.
  interstitialReady_ = false;
  if (Draw(options.showFail)) {
    next_.push_back([this] { events.interstitialShowFailed.Invoke("Show failed"); });
    return;
  }
  shown_ = ShownAd{AdKind::Interstitial};
  next_.push_back([this] {
    events.interstitialOpened.Invoke();
    events.interstitialShowSucceeded.Invoke();
  });
}

void AdNetworkSimulator::ShowRewardedVideo() {
  if (!inited_) return;
  if (shown_ || !rewardedReady_) {
    next_.push_back(
        [this] { events.rewardedShowFailed.Invoke(shown_ ? "Another ad is showing" : "No ad loaded"); });
    return;
  }
  rewardedReady_ = false;
  if (Draw(options.showFail)) {
    next_.push_back([this] {
      events.rewardedAvailabilityChanged.Invoke(false);
      events.rewardedShowFailed.Invoke("Show failed");
    });
    // A failed show never reaches Close, which otherwise starts the next load.
    StartRewardedLoad(options.loadDelay);
    return;
  }
  shown_ = ShownAd{AdKind::Rewarded};
  next_.push_back([this] {
    events.rewardedAvailabilityChanged.Invoke(false);
    events.rewardedOpened.Invoke();
    events.rewardedStarted.Invoke();
  });
}

void AdNetworkSimulator::Click() {
  if (!shown_) return;
  if (shown_->kind == AdKind::Interstitial)
    next_.push_back([this] { events.interstitialClicked.Invoke(); });
  else
    next_.push_back([this] { events.rewardedClicked.Invoke(); });
}

void AdNetworkSimulator::Close() {
  if (!shown_ || !shown_->Closable()) return;
  // Copied because the kind and the earned flag are still needed after shown_ is emptied.
  const ShownAd closed = *shown_;
  shown_.reset();
  if (closed.kind == AdKind::Interstitial) {
    next_.push_back([this] { events.interstitialClosed.Invoke(); });
    return;
  }
  // A video closed before its countdown ended has rewarded false and pays nothing in any mode.
  const bool rewardAfterClose = closed.rewarded && options.rewardMode != AdRewardMode::BeforeClose;
  next_.push_back([this, rewardAfterClose] {
    events.rewardedClosed.Invoke();
    if (rewardAfterClose) events.rewardedRewarded.Invoke();
  });
  StartRewardedLoad(options.loadDelay);
}

void AdNetworkSimulator::Advance(double realSeconds) {
  // The queue is moved out first, so an event queued by a handler waits for the next call instead
  // of growing the list being walked.
  std::vector<std::function<void()>> due = std::move(next_);
  next_.clear();
  for (auto& event : due) event();
  // Checked after delivery: queued events still go out during a pause, and a handler may have
  // changed either flag.
  if (paused_ || !inited_) return;

  if (shown_) {
    // Comparing before and after the step makes the reward fire once, on the frame that crosses 5
    // s.
    const bool wasEarned = shown_->elapsed >= kRewardedCountdown;
    shown_->elapsed += realSeconds;
    if (shown_->kind == AdKind::Rewarded && !wasEarned && shown_->elapsed >= kRewardedCountdown) {
      shown_->rewarded = true;
      events.rewardedEnded.Invoke();
      if (options.rewardMode != AdRewardMode::AfterClose) events.rewardedRewarded.Invoke();
    }
  }
  if (interstitialLoad_ && (interstitialLoad_->remaining -= realSeconds) <= 0) {
    // Emptied before the events, so a handler can call LoadInterstitial again at once.
    interstitialLoad_.reset();
    if (Network::IsReachable() && Draw(options.fill)) {
      interstitialReady_ = true;
      events.interstitialReady.Invoke();
    } else {
      events.interstitialLoadFailed.Invoke("No fill");
    }
  }
  if (rewardedLoad_ && (rewardedLoad_->remaining -= realSeconds) <= 0) {
    // Must be emptied before the retry below, since StartRewardedLoad ignores a request while a
    // load is pending.
    rewardedLoad_.reset();
    if (Network::IsReachable() && Draw(options.fill)) {
      rewardedReady_ = true;
      events.rewardedAvailabilityChanged.Invoke(true);
    } else {
      StartRewardedLoad(kRewardedRetryDelay);
    }
  }
}

}  // namespace engine
