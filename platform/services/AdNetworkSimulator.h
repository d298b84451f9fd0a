#pragma once
// A stand-in for the ad network on a desktop: the operations the game's ad back end uses (an
// integration check, start with an app key, load and show interstitials and rewarded videos, the
// app's pause state) and the network's events, delivered on the main thread on a later frame.
//
// A load finishes `loadDelay` real seconds after it was asked for and fills with probability
// `fill`, drawn from the simulator's own random source (`seed`), so ads never disturb the game's
// numbers. Without a network nothing fills. Rewarded videos load by themselves: at start, after
// each show and 5 s after a failed load. One ad is on screen at a time; the overlay that presents
// it reads Showing() and calls Close() and Click(). Time stands still while the app is paused.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

enum class AdRewardMode {
  BeforeClose,  // the reward event comes when the countdown ends, before the close
  AfterClose,   // it comes right after the close event
  Twice,        // it comes at the end of the countdown and again after the close
};

struct AdNetworkOptions {
  double fill = 1.0;       // chance that a load fills, 0 to 1
  double loadDelay = 1.5;  // real seconds a load takes
  std::uint32_t seed = 0;
  double showFail = 0.0;  // chance that a show fails, 0 to 1
  AdRewardMode rewardMode = AdRewardMode::BeforeClose;
};

// "before-close", "after-close" or "twice"; none for other text.
std::optional<AdRewardMode> ParseAdRewardMode(const std::string& text);

class AdNetworkSimulator {
 public:
  static constexpr double kInterstitialCountdown = 3.0;  // seconds before Close appears
  static constexpr double kRewardedCountdown = 5.0;      // seconds of video before the reward
  static constexpr double kRewardedRetryDelay = 5.0;     // after a failed rewarded load

  enum class AdKind { Interstitial, Rewarded };
  struct ShownAd {
    AdKind kind;
    double elapsed = 0.0;  // real seconds on screen
    bool rewarded = false;
    // Whether the player may close it now: a rewarded video at once, an interstitial after its countdown.
    bool Closable() const { return kind == AdKind::Rewarded || elapsed >= kInterstitialCountdown; }
    // Whole seconds left of the countdown, rounded up; 0 once it has run out.
    int SecondsLeft() const;
  };

  // The network's events. Handlers are called on the main thread, never inside the call that caused them.
  struct Events {
    Event<> interstitialReady;
    Event<const std::string&> interstitialLoadFailed;
    Event<> interstitialOpened;
    Event<> interstitialShowSucceeded;
    Event<const std::string&> interstitialShowFailed;
    Event<> interstitialClicked;
    Event<> interstitialClosed;
    Event<bool> rewardedAvailabilityChanged;
    Event<> rewardedOpened;
    Event<> rewardedStarted;
    Event<> rewardedEnded;
    Event<> rewardedRewarded;
    Event<const std::string&> rewardedShowFailed;
    Event<> rewardedClicked;
    Event<> rewardedClosed;
  };

  // The one network of this device; Engine::Reset brings it back to its first state.
  static AdNetworkSimulator& Shared();
  // Set from the command line before the network starts.
  static AdNetworkOptions options;

  Events events;

  // The integration check: always passes here.
  bool ValidateIntegration() const { return true; }
  // Starts the network; false (with one error line that does not show the key) when the key is empty.
  bool Init(const std::string& appKey);
  bool IsInited() const { return inited_; }

  bool IsInterstitialReady() const { return interstitialReady_; }
  void LoadInterstitial();
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const { return rewardedReady_; }
  void ShowRewardedVideo();
  void OnApplicationPause(bool paused) { paused_ = paused; }

  // The ad on screen, if any.
  const std::optional<ShownAd>& Showing() const { return shown_; }
  void Close();
  void Click();

  // One frame of real time; the frame hook calls it, tests may too.
  void Advance(double realSeconds);

 private:
  struct Load {
    double remaining;
  };

  void StartRewardedLoad(double delay);
  bool Draw(double chance);
  void Finish();
  void Reset();

  AdNetworkSimulator();

  bool inited_ = false;
  bool paused_ = false;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  std::optional<Load> interstitialLoad_;
  std::optional<Load> rewardedLoad_;
  std::optional<ShownAd> shown_;
  std::vector<std::function<void()>> next_;  // events due on the next frame
  std::mt19937 random_;
  Subscription frameHook_;
  Subscription resetHook_;
};

}  // namespace engine
