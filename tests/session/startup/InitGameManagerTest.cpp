// The start-up sequence on a stepped clock: how long each phase waits (offline, a configuration
// that comes, none that comes, a failed fetch, no menu, one very long frame), what the configuration
// current at the ads step decides, and the singleton rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/Network.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "platform/ui/ScreenBase.h"
#include "platform/ui/ScreenManager.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/config/RemoteConfigService.h"
#include "session/startup/InitGameManager.h"
#include "session/startup/LoadingSplash.h"
#include "tests/session/config/FakeRemoteConfigClient.h"
#include "tests/support/ScratchFolder.h"

namespace {

using engine::RemoteConfigClient;
using game::InitGameManager;
using testsupport::FakeRemoteConfigClient;

// The tolerances below are best read in these frames: 0.05 s is three of them and 0.1 s is six.
constexpr double kFrame = 1.0 / 60.0;

// Build is kept apart from SetUp so that a test can first set the network state, the fake client
// or the assets folder. The start-up objects then find those settings in place from the moment
// they are added.
class InitGameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::ScreenManager::Reset();
    // A static flag that outlives the objects. Left set by an earlier test, it would let the
    // offline test pass without analytics having been started.
    game::AnalyticBase::isInited = false;
    // An output file stream does not create folders, so this one has to exist before a test writes
    // its remote_config.json into it.
    std::filesystem::create_directories(scratch.path() / "assets");
    engine::AppInfo::SetDataFolder((scratch.path() / "data").string());
    engine::Resources::SetRoot((scratch.path() / "assets").string());
    // The build settings come from the source tree, while the data and assets folders point into
    // the scratch folder.
    engine::BuildSettings::Load(std::string(LANESONG_SOURCE_DIR) + "/assets/config/settings.json");
    client = std::make_shared<FakeRemoteConfigClient>();
    // The service and the test share one client object, so a test can still hold, release or spoil
    // the fetch after Build. The factory has to be in place before Build adds the service.
    game::RemoteConfigService::makeClient = [this] { return client; };
    // The current configuration is global. A default one is put back here so that an earlier
    // test's ads setting does not decide this test.
    game::SetCurrentRemoteConfig(std::make_shared<const game::RemoteConfig>());
    engine::ScreenManager::RegisterLayout("Menu", [] {
      auto* menu = engine::GameObject::Create("Menu");
      menu->AddComponent<engine::ScreenBase>();
      menu->SetActive(false);  // shown when the test says so
      return menu;
    });
  }
  // Puts back the process-wide settings a test may have changed, such as the offline switch.
  // FailedFetchEndsTheFirstWaitAtOnce also calls it by hand, so it has to leave a state from which
  // SetUp can run again.
  void TearDown() override {
    engine::Engine::Reset();
    engine::ScreenManager::Reset();
    engine::Network::SetOffline(false);
    game::AnalyticBase::isInited = false;
    engine::Resources::SetRoot("assets");
    engine::AppInfo::Reset();
  }
  // The first scene: the services, then the start-up manager.
  void Build() {
    game::LoadingSplash::Register();
    engine::GameObject::Create("RemoteConfigService")->AddComponent<game::RemoteConfigService>();
    engine::GameObject::Create("AnalyticHelper")->AddComponent<game::AnalyticHelper>();
    engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
    manager = engine::GameObject::Create("InitGameManager")->AddComponent<InitGameManager>();
    // The lambda reads the fixture's flag at each call instead of keeping its value, so a test may
    // change menuShown before or after Build.
    manager->menuShown = [this] { return menuShown; };
  }
  // Steps frames until the sequence is done (at most `limit` seconds of frames).
  void RunUntilDone(double limit = 20.0) {
    while (!manager->progress.done && engine::Time::time < limit) engine::Engine::Step(kFrame);
  }

  testsupport::ScratchFolder scratch;
  std::shared_ptr<FakeRemoteConfigClient> client;
  InitGameManager* manager = nullptr;
  bool menuShown = true;
};

// The first checks run before any frame: adding the manager is enough to set the frame rate and
// the name of the loading scene, but the menu does not exist until the first step.
TEST_F(InitGameManagerTest, OpensTheSplashThenTheMenuAtSixtyFrames) {
  Build();
  EXPECT_EQ(engine::AppInfo::TargetFrameRate(), 60);
  EXPECT_EQ(engine::ScreenManager::loadingSceneName(), "Loading");
  EXPECT_FALSE(engine::ScreenManager::menu());
  engine::Engine::Step(kFrame);  // the splash is loaded at the end of the first frame
  EXPECT_EQ(engine::ScreenManager::currentScreenName(), "Loading");
  ASSERT_TRUE(engine::ScreenManager::menu());
  RunUntilDone();
  EXPECT_TRUE(manager->progress.done);
}

TEST_F(InitGameManagerTest, OfflineSkipsTheConfigurationWait) {
  engine::Network::SetOffline(true);
  // The held fetch gives the test its force: if the sequence waited for a configuration while
  // offline, it would run into the five-second time-out and miss the 0.1 s bound.
  client->holdFetch = true;
  Build();
  // The capture starts after Build, so the log checks cover what is written while frames run.
  engine::LogCapture log;
  RunUntilDone();
  EXPECT_TRUE(manager->progress.isOffline);
  EXPECT_FALSE(manager->progress.fetchTimedOut);
  EXPECT_LT(engine::Time::time, 0.1);
  EXPECT_TRUE(log.Contains("-----> Finished fetch Firebase: 0"));
  EXPECT_TRUE(game::AnalyticBase::isInited);
  EXPECT_TRUE(game::AdsManager::Instance()->inited);
}

// The release comes at 2 s, well inside the five-second limit. The wait therefore has to end
// because the configuration came, and fetchSeconds has to be close to 2.
TEST_F(InitGameManagerTest, ConfigurationArrivingAfterTwoSecondsEndsTheFirstWait) {
  client->holdFetch = true;
  Build();
  engine::LogCapture log;
  while (engine::Time::time < 2.0) engine::Engine::Step(kFrame);
  // The value is optional and stays empty for as long as the wait goes on.
  EXPECT_FALSE(manager->progress.fetchSeconds);
  client->Release();
  RunUntilDone();
  ASSERT_TRUE(manager->progress.fetchSeconds);
  EXPECT_NEAR(*manager->progress.fetchSeconds, 2.0, 0.1);
  EXPECT_FALSE(manager->progress.fetchTimedOut);
  EXPECT_TRUE(game::RemoteConfigService::Instance->initCompleted);
  EXPECT_EQ(log.Count("time out"), 0);
}

// The fetch is never released, so only the time-out can end the wait. fetchSeconds is filled in
// this case too, and initCompleted stays false although the sequence goes on to its end.
TEST_F(InitGameManagerTest, SilentServiceTimesOutAfterFiveSecondsOfFrameTime) {
  client->holdFetch = true;
  Build();
  engine::LogCapture log;
  RunUntilDone();
  EXPECT_TRUE(manager->progress.fetchTimedOut);
  EXPECT_NEAR(*manager->progress.fetchSeconds, 5.0, 0.05);
  EXPECT_TRUE(log.Contains("-----> Fetch Firebase Remote config time out!"));
  EXPECT_FALSE(game::RemoteConfigService::Instance->initCompleted);
}

TEST_F(InitGameManagerTest, FailedFetchEndsTheFirstWaitAtOnce) {
  // The plus sign turns each lambda into a plain function pointer. Without it the three would have
  // different types and could not stand in one list.
  for (auto fail : {+[](FakeRemoteConfigClient& c) { c.fetchTaskFails = true; },
                    +[](FakeRemoteConfigClient& c) { c.dependencyStatus = 1; },
                    +[](FakeRemoteConfigClient& c) {
                      c.parameters = {{"localizeUrl", "http://bare"}};
                    }}) {
    // Each case needs a fresh engine and client. The order matters: SetUp replaces the client, so
    // the failure is set after it, and before Build so that the service meets it from the start.
    TearDown();
    SetUp();
    fail(*client);
    Build();
    RunUntilDone();
    EXPECT_FALSE(manager->progress.fetchTimedOut);
    // 0.2 s is twelve frames, far below the five seconds a wait that missed the failure would
    // take.
    EXPECT_LT(*manager->progress.fetchSeconds, 0.2);
  }
}

// Being offline removes the configuration wait, which leaves the menu wait as the only long one.
// It is bounded: after about 3 s the sequence finishes without the menu.
TEST_F(InitGameManagerTest, MenuThatNeverShowsIsWaitedForThreeSeconds) {
  engine::Network::SetOffline(true);
  menuShown = false;
  Build();
  RunUntilDone();
  EXPECT_TRUE(manager->progress.done);
  EXPECT_NEAR(*manager->progress.menuSeconds, 3.0, 0.05);
}

TEST_F(InitGameManagerTest, OneLongFrameCountsAsOneLongStep) {
  client->holdFetch = true;
  Build();
  engine::Engine::Step(kFrame);
  engine::Engine::Step(kFrame);
  // A single step of 6 s is longer than the whole five-second wait, so it has to use the wait up
  // by itself. One ordinary frame later the sequence must already be done, as the menu counts as
  // shown.
  engine::Engine::Step(6.0);
  engine::Engine::Step(kFrame);
  EXPECT_TRUE(manager->progress.fetchTimedOut);
  EXPECT_TRUE(manager->progress.done);
}

TEST_F(InitGameManagerTest, AdsWaitWhenTheCurrentConfigurationSaysSo) {
  engine::Network::SetOffline(true);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // Build. Being offline, the run has no fetched configuration to replace it.
  std::ofstream(scratch.path() / "assets" / "remote_config.json") << R"({"initAdsAtFirstTime": false})";
  Build();
  RunUntilDone();
  // Shows that the ads step was reached. Without this check, a sequence that stopped early would
  // also leave the ads manager uninitialised and pass.
  EXPECT_TRUE(manager->progress.adsFrame);
  EXPECT_FALSE(game::AdsManager::Instance()->inited);
}

TEST_F(InitGameManagerTest, FetchedConfigurationDecidesAboutAdsToo) {
  // Here the setting arrives by the fetch, as text, and no file is written. It has to be applied
  // before the ads step to have an effect.
  client->parameters = {{"initAdsAtFirstTime", "false"}};
  Build();
  RunUntilDone();
  EXPECT_TRUE(game::RemoteConfigService::Instance->initCompleted);
  EXPECT_FALSE(game::AdsManager::Instance()->inited);
}

// Uses no Build, so the two managers are the only ones. The second is switched off as soon as it
// is added, but its object is gone only after a frame has run.
TEST_F(InitGameManagerTest, SecondAdsManagerGoesAndTheFirstKeepsWorking) {
  auto* first = engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
  engine::GameObject* object = engine::GameObject::Create("AdsManager2");
  auto* second = object->AddComponent<game::AdsManager>();
  EXPECT_EQ(game::AdsManager::Instance(), first);
  EXPECT_FALSE(object->activeSelf());
  (void)second;
  engine::Engine::Step(kFrame);
  EXPECT_EQ(engine::GameObject::Find("AdsManager2"), nullptr);
  EXPECT_EQ(game::AdsManager::Instance(), first);
  first->Init();
  EXPECT_TRUE(first->inited);
}

}  // namespace
