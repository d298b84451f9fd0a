// The ad manager on the simulated ad network, stepped frame by frame: what each reward mode, an
// early close, no fill, a failed show and no network pay (exactly once or nothing), the
// interstitial pacing, the preload loop, and what happens before Init.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/config/DevSwitches.h"
#include "data/config/RemoteConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/net/Network.h"
#include "platform/services/AdNetworkSimulator.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/ads/AdsManager.h"
#include "session/ads/Ads_IronSource.h"
#include "session/ads/AnalyticHelper.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

using engine::AdNetworkSimulator;
using engine::AdRewardMode;

// Length of one step at 60 frames a second.
constexpr double kFrame = 1.0 / 60.0;

// Keeps the event names in order and drops their parameters.
class RecordingAnalytics : public AnalyticBase {
 public:
  std::string id() const override { return "recording"; }
  void LogEvent(const std::string& name, const std::vector<AnalyticParam>&) override {
    names.push_back(name);
  }
  std::vector<std::string> names;
};

// One ad event as a listener got it; `number` is the serial that Rewarded_Show returned for that
// video.
struct Heard {
  ADS_EVENT event;
  std::string id;
  int number;
};

class AdsManagerTest : public ::testing::Test {
 protected:
  // Some tests call this again in the middle of a loop, so it must rebuild the whole state and not
  // rely on a TearDown before it. Simulator options are set back to their defaults here, which is
  // why tests change them after SetUp and before Start.
  void SetUp() override {
    AdNetworkSimulator::options = {};
    engine::Engine::Reset();
    heard.clear();
    notices.clear();
    analytics.names.clear();
    engine::BuildSettings::Load(std::string(LANESONG_SOURCE_DIR) + "/assets/config/settings.json");
    config = std::make_shared<RemoteConfig>();
    config->enableAdsByVersion = BoolConfigByVersion{true, {}};
    // The manager side and the fixture share this object, so a test can still switch ads off
    // through `config` before it calls Start.
    SetCurrentRemoteConfig(config);
    AnalyticHelper::analytics = {&analytics};
    AdsManager::showNotice = [this](const std::string& title, const std::string& message) {
      notices.push_back(title + ": " + message);
    };
    heard_ = AdsManager::OnAdsEvent.Subscribe(this, [this](ADS_EVENT e, const AdsData& data) {
      heard.push_back({e, data.id, data.number});
    });
  }
  void TearDown() override {
    // The listener and the notice callback point into this fixture. Both go before the engine is
    // reset, so nothing raised during the reset can reach them.
    heard_.Reset();
    AdsManager::showNotice = nullptr;
    AnalyticHelper::analytics.clear();
    engine::Network::SetOffline(false);
    engine::Engine::Reset();
    AdNetworkSimulator::options = {};
    SetCurrentRemoteConfig(std::make_shared<const RemoteConfig>());
  }
  // With `init` false the manager exists but is idle, which lets a test replace its back ends or
  // change their settings before calling Init itself.
  AdsManager* Start(bool init = true) {
    manager = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    if (init) manager->Init();
    return manager;
  }
  void Run(double seconds) {
    // Adding up frame times gathers rounding errors. The small margin stops them from causing an
    // extra frame: Run(0.1) is 6 steps and Run(kFrame) exactly one.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine::Engine::Step(kFrame);
  }
  int Count(ADS_EVENT event) const {
    int n = 0;
    for (const Heard& h : heard) n += h.event == event;
    return n;
  }
  std::vector<ADS_EVENT> Events() const {
    std::vector<ADS_EVENT> events;
    for (const Heard& h : heard) events.push_back(h.event);
    return events;
  }
  AdNetworkSimulator& Network() { return AdNetworkSimulator::Shared(); }

  std::shared_ptr<RemoteConfig> config;
  RecordingAnalytics analytics;
  std::vector<std::string> notices;
  std::vector<Heard> heard;
  AdsManager* manager = nullptr;
  engine::Subscription heard_;
};

TEST_F(AdsManagerTest, EachRewardModePaysOneVideoOnceWithItsSerial) {
  struct Case {
    AdRewardMode mode;
    std::vector<ADS_EVENT> order;
  };
  using E = ADS_EVENT;
  const Case cases[] = {
      {AdRewardMode::BeforeClose,
       {E::REWARDED_ADS_OPEN, E::REWARDED_ADS_SHOW_SUCCESS, E::REWARDED_ADS_CLOSE}},
      {AdRewardMode::AfterClose, {E::REWARDED_ADS_OPEN, E::REWARDED_ADS_CLOSE, E::REWARDED_ADS_SHOW_SUCCESS}},
      {AdRewardMode::Twice, {E::REWARDED_ADS_OPEN, E::REWARDED_ADS_SHOW_SUCCESS, E::REWARDED_ADS_CLOSE}},
  };
  for (const Case& c : cases) {
    // GoogleTest has already called SetUp once and calls TearDown once more at the end, so both
    // must bear being repeated. The reset also restarts the serials, hence 1 in each case.
    SetUp();
    AdNetworkSimulator::options.rewardMode = c.mode;
    Start();
    Run(1.6);  // the first rewarded load takes 1.5 s
    ASSERT_TRUE(manager->Rewarded_HasCache());
    const int serial = manager->Rewarded_Show(AdsData("WatchAdsReward", "free_diamond"));
    EXPECT_EQ(serial, 1);
    // The reward is due after 5 s of video; the extra 0.1 s makes sure that moment has passed
    // before the close.
    Run(5.1);
    Network().Close();
    Run(0.1);
    // In the Twice mode the network reports its reward twice, yet a single success may come out,
    // or the player would be paid double.
    EXPECT_EQ(Events(), c.order) << static_cast<int>(c.mode);
    for (const Heard& h : heard) EXPECT_EQ(h.number, serial);
    EXPECT_TRUE(notices.empty());
    TearDown();
  }
}

TEST_F(AdsManagerTest, AVideoClosedEarlyPaysNothingAndTheNextOneHasANewSerial) {
  Start();
  Run(1.6);
  EXPECT_EQ(manager->Rewarded_Show(AdsData("AdRewardClick", "free_diamond")), 1);
  // Closing at 2 s is well short of the 5 s needed for the reward.
  Run(2.0);
  Network().Close();
  Run(0.1);
  EXPECT_EQ(Count(ADS_EVENT::REWARDED_ADS_CLOSE), 1);
  EXPECT_EQ(Count(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS), 0);
  // A new video takes 1.5 s to load, so the second show finds one ready.
  Run(1.6);  // loads again after the show
  EXPECT_EQ(manager->Rewarded_Show(AdsData("AdRewardClick", "free_diamond")), 2);
}

TEST_F(AdsManagerTest, NoVideoMeansTheNoticeAndTheCallersOwnEventButNoReward) {
  struct Case {
    const char* name;
    double fill;
    double showFail;
    bool offline;
    bool adsOn;
    ADS_EVENT outcome;
  };
  const Case cases[] = {
      {"no fill", 0.0, 0.0, false, true, ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE},
      {"offline", 1.0, 0.0, true, true, ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE},
      {"ads off", 1.0, 0.0, false, false, ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE},
      {"show fails", 1.0, 1.0, false, true, ADS_EVENT::REWARDED_ADS_SHOW_FAILED},
  };
  for (const Case& c : cases) {
    SetUp();
    AdNetworkSimulator::options.fill = c.fill;
    AdNetworkSimulator::options.showFail = c.showFail;
    engine::Network::SetOffline(c.offline);
    if (!c.adsOn) config->enableAdsByVersion = BoolConfigByVersion{false, {}};
    Start();
    Run(1.6);
    // Only the "show fails" case has a showFail above 0. It loads a video and then fails to show
    // it; in the other three nothing was loaded at all.
    EXPECT_EQ(manager->Rewarded_HasCache(), c.showFail > 0) << c.name;
    manager->Rewarded_Show(AdsData("WATCH_ADS_REWARD_POPUP", "free_diamond_popup"));
    Run(6.0);
    // A video that loads later still carries this id (25); nothing else comes.
    ASSERT_FALSE(heard.empty()) << c.name;
    for (std::size_t i = 1; i < heard.size(); ++i)
      EXPECT_EQ(heard[i].event, ADS_EVENT::REWARDED_ADS_LOAD_SUCCESS);
    // The first event must tell the caller what happened to its own request, under the id it
    // passed in. Later events may only be loads.
    EXPECT_EQ(heard[0].event, c.outcome) << c.name;
    EXPECT_EQ(heard[0].id, "WATCH_ADS_REWARD_POPUP") << c.name;
    EXPECT_EQ(notices, std::vector<std::string>{"NOTICE: Ads not available now!"}) << c.name;
    TearDown();
  }
}

TEST_F(AdsManagerTest, BeforeInitNothingIsShownAndOnlyTheClickIsLogged) {
  Start(false);
  Run(2.0);
  EXPECT_FALSE(manager->Rewarded_HasCache());
  // 0 means that no video was started; real serials begin at 1.
  EXPECT_EQ(manager->Rewarded_Show(AdsData("ShowAdForContinue", "continue")), 0);
  manager->Interstitial_Show(AdsData("Interstitial_Show_ResultScreen", ""));
  Run(0.1);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(analytics.names, std::vector<std::string>{"rewarded_ads_click"});
}

TEST_F(AdsManagerTest, AnEmptyAppKeyLeavesTheNetworkOff) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch.path());
  std::ofstream(scratch.path() / "settings.json") << R"({"adsAppKey": ""})";
  // Takes the place of the settings loaded in SetUp, and has to come before Start so that Init
  // works with it.
  engine::BuildSettings::Load((scratch.path() / "settings.json").string());
  Start();
  Run(2.0);
  EXPECT_FALSE(Network().IsInited());
  EXPECT_FALSE(manager->Rewarded_HasCache());
}

TEST_F(AdsManagerTest, InterstitialsKeepAdsIntervalApart) {
  Start();
  Run(1.0 + 5.0 + 1.6);  // first round after delayRequest and requestInterval, then the load
  ASSERT_TRUE(Network().IsInterstitialReady());
  const AdsData request("Interstitial_Show_ResultScreen", "");
  manager->Interstitial_Show(request);
  Run(0.1);
  EXPECT_EQ(Count(ADS_EVENT::INTERSTITIAL_OPEN), 1);
  const double shownAt = manager->lastTimeInterstitial_Show;
  EXPECT_GT(shownAt, 0.0);
  Run(3.1);
  Network().Close();
  Run(0.1);
  EXPECT_EQ(Count(ADS_EVENT::INTERSTITIAL_CLOSE), 1);

  // Not ready now: a request past the interval says so (23) and leaves the time alone.
  heard.clear();
  // About 3.3 s have passed since the show, more than the interval of 1 s, so pacing is not what
  // stops this request. The next ad has not had time to load.
  manager->Interstitial_Show(request);
  EXPECT_EQ(Events(), std::vector<ADS_EVENT>{ADS_EVENT::INTERSTITIAL_NOT_AVAILABLE});
  // A request that showed nothing must not start a new interval, or the next one would be held
  // back for no reason.
  EXPECT_EQ(manager->lastTimeInterstitial_Show, shownAt);
}

TEST_F(AdsManagerTest, ASecondInterstitialInsideTheIntervalIsIgnoredSilently) {
  Start();
  Run(1.0 + 5.0 + 1.6);
  manager->Interstitial_Show(AdsData("Interstitial_Show_ResultScreen", ""));
  const double shownAt = manager->lastTimeInterstitial_Show;
  // Cleared before any frame has run, so the first show's open event is still to come. It is the
  // single open expected below; the second request adds no event.
  heard.clear();
  analytics.names.clear();
  Run(0.5);
  manager->Interstitial_Show(AdsData("Interstitial_Show_ResultScreen", ""));
  Run(0.1);
  EXPECT_EQ(Events(), std::vector<ADS_EVENT>{ADS_EVENT::INTERSTITIAL_OPEN});
  EXPECT_EQ(manager->lastTimeInterstitial_Show, shownAt);
}

// A back end that always has an interstitial to show.
class AlwaysInterstitials : public AdsBase {
 public:
  int shown = 0;
  // Interstitial_Show refuses until this has run, so the count also proves that the manager
  // initialised this back end.
  void Init() override { SetInited(); }
  AdsData Interstitial_Request() override { return {}; }
  bool Interstitial_Show(const AdsData&) override {
    if (!isInited) return false;
    ++shown;
    return true;
  }
  AdsData Rewarded_Request() override { return {}; }
  bool Rewarded_Show(const AdsData&) override { return false; }
  bool Rewarded_HasCache() const override { return false; }
};

TEST_F(AdsManagerTest, AdsIntervalCountsFromTheLastInterstitialShown) {
  struct Case {
    double secondAfter;
    int shown;
  };
  // The bound is inclusive: 0.99 s after the first show is too soon, and exactly 1.0 s is enough.
  for (Case c : {Case{0.5, 1}, Case{0.99, 1}, Case{1.0, 2}, Case{2.5, 2}}) {
    SetUp();
    Start(false);
    auto* ads = manager->gameObject()->AddComponent<AlwaysInterstitials>();
    // Must happen before Init, so that the manager starts with this back end alone and no
    // simulated loading interferes.
    manager->adsItems = {ads};
    manager->Init();
    // The time is set directly and no frame runs in between, so the gap between the two requests
    // is exact.
    engine::Time::realtimeSinceStartup = 10.0;
    manager->Interstitial_Show(AdsData("Interstitial_Show_ResultScreen", ""));
    engine::Time::realtimeSinceStartup = 10.0 + c.secondAfter;
    manager->Interstitial_Show(AdsData("Interstitial_Show_ResultScreen", ""));
    EXPECT_EQ(ads->shown, c.shown) << c.secondAfter;
    // The stored time moves to the second request only if that one was shown; an ignored request
    // leaves it at 10.
    EXPECT_EQ(manager->lastTimeInterstitial_Show, c.shown == 2 ? 10.0 + c.secondAfter : 10.0)
        << c.secondAfter;
    TearDown();
  }
}

TEST_F(AdsManagerTest, InterstitialsWithAdsOffDoNothingAtAll) {
  config->enableAdsByVersion = BoolConfigByVersion{false, {}};
  Start();
  Run(1.0 + 5.0 + 1.6);
  // Drops what was logged during start-up, so the empty list below speaks for the request alone.
  analytics.names.clear();
  manager->Interstitial_Show(AdsData("Interstitial_Show_ResultScreen", ""));
  Run(0.1);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(analytics.names.empty());
}

TEST_F(AdsManagerTest, ThePreloadLoopAsksOnceARoundAndNotAtAllWithoutCache) {
  Start();
  auto* backEnd = static_cast<Ads_IronSource*>(manager->adsItems.front());
  // At 6.1 s the first round has just sent its request and the load is still running. By 7.6 s the
  // ad is ready and the flag is down again.
  Run(1.0 + 5.0 + 0.1);
  EXPECT_TRUE(backEnd->interstitialAdsData.isRequesting);
  Run(1.5);
  EXPECT_TRUE(Network().IsInterstitialReady());
  EXPECT_FALSE(backEnd->interstitialAdsData.isRequesting);

  SetUp();
  Start(false);
  // Has to be set before Init, which starts the loop that uses it.
  static_cast<Ads_IronSource*>(manager->adsItems.front())->adsConfig.totalCache = 0;
  manager->Init();
  // Time enough for several rounds 5 s apart, so an ad would be there if the loop had asked.
  Run(20.0);
  EXPECT_FALSE(Network().IsInterstitialReady());
}

TEST_F(AdsManagerTest, AFailedInterstitialLoadIsAskedForAgainNextRound) {
  AdNetworkSimulator::options.fill = 0.0;
  Start();
  Run(1.0 + 5.0 + 1.6);
  EXPECT_EQ(Count(ADS_EVENT::INTERSTITIAL_LOAD_FAILED), 0);  // load events before a show carry no id
  int failed = 0;
  // Counted in the analytics, because listeners are not told about this failure.
  for (const std::string& name : analytics.names) failed += name == "interstitial_load_failed";
  EXPECT_EQ(failed, 1);
  // The next round begins 5 s after the first, so by now its load has failed as well. One failure
  // must not end the loop.
  Run(5.1);
  failed = 0;
  for (const std::string& name : analytics.names) failed += name == "interstitial_load_failed";
  EXPECT_EQ(failed, 2);
}

TEST_F(AdsManagerTest, TheOverlayFollowsTheVideoOnRealTimeAndGoesWithIt) {
  Start();
  Run(1.6);
  // An overlay object may be missing altogether or be present but inactive; both count as not
  // shown.
  const auto shown = [](const char* path) {
    const engine::GameObject* object = engine::GameObject::Find(path);
    return object && object->activeInHierarchy();
  };
  // Use it only while the overlay is up, since it expects to find the object.
  const auto countdown = [] {
    return engine::GameObject::Find("AdOverlay/Countdown")->GetComponent<engine::Text>()->text();
  };
  EXPECT_FALSE(shown("AdOverlay/Close"));
  manager->Rewarded_Show(AdsData("WatchAdsReward", "free_diamond"));
  engine::Time::timeScale = 0.0f;  // a paused game does not hold the video back
  Run(0.1);
  EXPECT_TRUE(shown("AdOverlay/Close"));  // a video may be closed from the start
  EXPECT_TRUE(shown("AdOverlay/Content"));
  // The remaining time is rounded up: 4.9 s reads as 5, and after 3.1 s the 1.9 s left read as 2.
  EXPECT_EQ(countdown(), "Reward in 5");
  Run(3.0);
  EXPECT_EQ(countdown(), "Reward in 2");
  Run(2.0);
  EXPECT_EQ(countdown(), "Reward earned!");
  Network().Close();
  Run(0.1);
  EXPECT_FALSE(shown("AdOverlay/Close"));
  EXPECT_EQ(Count(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS), 1);
  // Time scale is global, so it is put back for whatever runs next.
  engine::Time::timeScale = 1.0f;
}

TEST_F(AdsManagerTest, UnderTheOverlayEscapeDoesNothingAndTheGameIsQuietUntilItGoes) {
  engine::Resources::SetRoot(std::string(LANESONG_SOURCE_DIR) + "/assets");  // the built-in covers
  Start();
  Run(1.6);
  int backKeys = 0;
  engine::Subscription back = engine::InputSystem::onBackKey.Subscribe([&] { ++backKeys; });
  // One second of sound at 48000 samples a second. The two sources below loop it, so neither can
  // fall silent by reaching the end.
  const std::vector<float> samples(48000, 0.5f);
  auto clip = engine::AudioClip::FromSamples("tone", 48000, 1, samples);
  engine::GameObject* player = engine::GameObject::Create("Player");
  auto* music = player->AddComponent<engine::AudioSource>();
  auto* pausedByTheGame = player->AddComponent<engine::AudioSource>();
  for (engine::AudioSource* source : {music, pausedByTheGame}) {
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
  }
  // Stands for a sound the game itself had paused; closing the ad must not start it.
  pausedByTheGame->Pause();

  manager->Rewarded_Show(AdsData("WatchAdsReward", "free_diamond"));
  Run(0.1);
  engine::InputSystem::Key("escape", true);
  Run(0.1);
  EXPECT_EQ(backKeys, 0);
  EXPECT_FALSE(music->isPlaying());
  auto* lateSound = player->AddComponent<engine::AudioSource>();  // started while the ad is up
  lateSound->SetClip(clip);
  lateSound->Play();
  // The overlay needs a frame to notice and silence a source that began after it opened.
  Run(0.1);
  EXPECT_FALSE(lateSound->isPlaying());
  const auto* cover = engine::GameObject::Find("AdOverlay/Cover")->GetComponent<engine::Image>();
  ASSERT_TRUE(cover->sprite);
  EXPECT_NE(cover->sprite->source.find("Covers/"), std::string::npos);

  Network().Close();
  Run(0.1);
  // Sources silenced by the ad resume, including the one started under it.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(lateSound->isPlaying());
  EXPECT_FALSE(pausedByTheGame->isPlaying());  // as the game left it
  // The same key now gets through, which shows that the earlier silence came from the overlay and
  // not from a dead subscription.
  engine::InputSystem::Key("escape", true);
  Run(0.1);
  EXPECT_EQ(backKeys, 1);
  engine::Resources::SetRoot("assets");
}

// The developer switch "adsOff": no network is asked (here none would fill), the reward and the
// close come in the next frame with the serial the caller got, and no interstitial shows.
TEST_F(AdsManagerTest, WithAdsOffARewardIsGrantedInTheNextFrameAndNoInterstitialShows) {
  AdNetworkSimulator::options.fill = 0.0;
  // Set before Start, so the manager runs with the switch from the beginning.
  DevSwitches::SetForRun(DevSwitch::AdsOff, true);
  Start();
  const int serial = manager->Rewarded_Show(AdsData("WatchAdsReward", "free_diamond"));
  EXPECT_EQ(serial, 1);
  EXPECT_TRUE(heard.empty()) << "paid only once the caller holds its serial";
  manager->Interstitial_Show(AdsData("Interstitial_Show_ResultScreen", ""));
  // A single frame has to be enough for both events.
  Run(kFrame);
  ASSERT_EQ(Events(),
            (std::vector<ADS_EVENT>{ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS, ADS_EVENT::REWARDED_ADS_CLOSE}));
  for (const Heard& h : heard) EXPECT_EQ(h.number, serial);
  // No load has to be awaited, so the next reward can be asked for at once and gets the next
  // serial.
  EXPECT_EQ(manager->Rewarded_Show(AdsData("WatchAdsReward", "free_diamond")), 2);
  Run(0.5);
  EXPECT_EQ(Count(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS), 2);
  EXPECT_EQ(Count(ADS_EVENT::INTERSTITIAL_CLOSE) + Count(ADS_EVENT::INTERSTITIAL_NOT_AVAILABLE), 0);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(DevSwitches::UsedThisRun(), std::vector<std::string>{"adsOff"});
  // TearDown does not touch the switches, so without this the following tests would run with ads
  // off.
  DevSwitches::ResetRun();
}

}  // namespace
}  // namespace game
