// The configuration service: local sources in order, the fetch outcomes, what a fetched text does
// to the record and the cache, and the stand-in client against a loopback server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "data/loader/XLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "session/config/RemoteConfigService.h"
#include "tests/session/config/FakeRemoteConfigClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"

namespace {

using engine::RemoteConfigClient;
using game::RemoteConfigService;
using game::XLoader;
using testsupport::FakeRemoteConfigClient;

class RemoteConfigServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The assets folder starts empty, so there is no shipped configuration until a test calls
    // Ship.
    std::filesystem::create_directories(scratch.path() / "assets");
    engine::AppInfo::SetDataFolder((scratch.path() / "data").string());
    engine::Resources::SetRoot((scratch.path() / "assets").string());
    engine::BuildSettings::Load(std::string(LANESONG_SOURCE_DIR) + "/assets/config/settings.json");
    client = std::make_shared<FakeRemoteConfigClient>();
    // The factory reads the client member when it is called, so a test can put another client
    // there before it creates a service. It captures the fixture, which is why TearDown must
    // replace it.
    RemoteConfigService::makeClient = [this] { return client; };
    // The current record is shared by the whole process, so each test starts from one with the
    // built-in values.
    game::SetCurrentRemoteConfig(std::make_shared<const game::RemoteConfig>());
  }
  void TearDown() override {
    engine::Engine::Reset();
    RemoteConfigService::makeClient = [] {
      return std::make_shared<engine::HttpRemoteConfigClient>(engine::HttpRemoteConfigClient::DefaultUrl());
    };
    engine::Resources::SetRoot("assets");
    engine::AppInfo::Reset();
  }
  // On an active object the local sources are read before this returns, so tests check
  // configSource without stepping a frame. The fetch needs frames.
  RemoteConfigService* Create() {
    return engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigService>();
  }
  void Ship(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // service reads it.
    std::ofstream(scratch.path() / "assets" / "remote_config.json") << text;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0 / 60.0);
  }
  static std::string CacheText() {
    return XLoader::LoadFile(RemoteConfigService::REMOTE_CONFIG_FILENAME, true).value_or("<none>");
  }

  testsupport::ScratchFolder scratch;
  std::shared_ptr<FakeRemoteConfigClient> client;
};

TEST_F(RemoteConfigServiceTest, LocalSourcesInOrderCacheShippedDefaults) {
  // With the dependencies unavailable no fetch can replace the record, so the values show the
  // local sources alone.
  client->dependencyStatus = RemoteConfigClient::kDependencyUnavailable;
  EXPECT_EQ(Create()->configSource, "defaults");
  EXPECT_EQ(game::CurrentRemoteConfig()->maxContinueCount, 5);
  // The service from the previous step must go first, because a second one beside it would be
  // ignored.
  engine::Engine::Reset();

  Ship(R"({"maxContinueCount": 7})");
  EXPECT_EQ(Create()->configSource, "shipped");
  EXPECT_EQ(game::CurrentRemoteConfig()->maxContinueCount, 7);
  engine::Engine::Reset();

  // The shipped file with 7 is still in place, so reading 9 shows that the cache is preferred, not
  // merely that it is found.
  XLoader::SaveFile(R"({"maxContinueCount": 9})", RemoteConfigService::REMOTE_CONFIG_FILENAME, true);
  EXPECT_EQ(Create()->configSource, "cache");
  EXPECT_EQ(game::CurrentRemoteConfig()->maxContinueCount, 9);
  engine::Engine::Reset();

  // A damaged cache falls through to the next source.
  XLoader::SaveFile("not json", RemoteConfigService::REMOTE_CONFIG_FILENAME, true);
  EXPECT_EQ(Create()->configSource, "shipped");
}

TEST_F(RemoteConfigServiceTest, AttachedTextWinsOverTheResource) {
  Ship(R"({"maxContinueCount": 7})");
  auto* object = engine::GameObject::Create("RemoteConfig");
  // The service reads its sources when it wakes. Adding it to an inactive object delays that until
  // SetActive(true), which leaves time to set localConfig.
  object->SetActive(false);
  auto* service = object->AddComponent<RemoteConfigService>();
  service->localConfig = R"({"maxContinueCount": 2})";
  object->SetActive(true);
  EXPECT_EQ(game::CurrentRemoteConfig()->maxContinueCount, 2);
}

TEST_F(RemoteConfigServiceTest, FetchedConfigurationIsAppliedCachedAndAnnounced) {
  // The cache sets a field that the fetch leaves out, which shows whether fetched values replace
  // the old record or are merged into it.
  XLoader::SaveFile(R"({"minRatingStar": 1})", RemoteConfigService::REMOTE_CONFIG_FILENAME, true);
  // Each parameter value is itself JSON text: 3 is read as a number, and a string has to bring its
  // own quotes.
  client->parameters = {{"maxContinueCount", "3"}, {"localizeUrl", "\"http://h/t.txt\""}};
  int announced = 0;
  auto listen = RemoteConfigService::OnFetchCompleted.Subscribe([&](const game::RemoteConfigPtr& c) {
    ++announced;
    EXPECT_EQ(c->maxContinueCount, 3);
  });
  engine::LogCapture log;
  RemoteConfigService* service = Create();
  // Taken before any frame runs, so it is the record built from the cache, with minRatingStar 1.
  const game::RemoteConfigPtr before = game::CurrentRemoteConfig();
  EXPECT_FALSE(service->initCompleted);
  // The client answers each request on a later frame, and dependency check, fetch and activation
  // follow one another, so a single step would not finish the chain.
  Step(4);
  EXPECT_TRUE(service->checkAndFixDependenciesCompleted);
  EXPECT_TRUE(service->initCompleted);
  EXPECT_EQ(announced, 1);
  const game::RemoteConfigPtr now = game::CurrentRemoteConfig();
  EXPECT_EQ(now->maxContinueCount, 3);
  EXPECT_EQ(now->localizeUrl, "http://h/t.txt");
  EXPECT_EQ(now->minRatingStar, 3);     // the built-in default, not the cached value
  EXPECT_EQ(before->minRatingStar, 1);  // a reader holding the old record still sees it whole
  // The cache is rewritten with the fetched parameters alone, in their order; the earlier
  // minRatingStar is gone from it.
  EXPECT_EQ(CacheText(), R"({"maxContinueCount":3,"localizeUrl":"http://h/t.txt"})");
  EXPECT_EQ(service->configSource, "online");
  EXPECT_TRUE(log.Contains("-----> ApplyRemoteConfig"));
  EXPECT_TRUE(log.Contains("-----> IsEnableAds: True"));  // the app's version is below 1.3
}

TEST_F(RemoteConfigServiceTest, NonAsciiValuesReachTheCacheAsEscapes) {
  client->parameters = {{"notificationTexts", "[\"Tiếp tục\"]"}};
  Create();
  Step(4);
  const std::string cached = CacheText();
  EXPECT_NE(cached.find("\\u1ebf"), std::string::npos) << cached;
  engine::Engine::Reset();
  // The second service cannot fetch, so the text it yields must come from the cache, which proves
  // that the escapes are read back.
  client->dependencyStatus = RemoteConfigClient::kDependencyUnavailable;
  Create();
  EXPECT_EQ(game::CurrentRemoteConfig()->notificationTexts, std::vector<std::string>{"Tiếp tục"});
}

TEST_F(RemoteConfigServiceTest, FetchThatDoesNotApplyLeavesRecordAndCache) {
  // The value 9 differs from the built-in 5, so a record that fell back to the defaults would be
  // noticed.
  const std::string cache = R"({"maxContinueCount": 9})";
  // Each case breaks the chain at a different point: the dependency check, the fetch task, the
  // status after a completed task (two cases), and the reading of the text. In the last one the
  // address has no JSON quotes, so the assembled text cannot be parsed.
  struct Case {
    const char* name;
    std::function<void(FakeRemoteConfigClient&)> setUp;
    const char* log;
  } cases[] = {
      {"dependencies", [](auto& c) { c.dependencyStatus = 1; },
       "Could not resolve all Firebase dependencies: 1"},
      {"task", [](auto& c) { c.fetchTaskFails = true; }, "Fetch Firebase RemoteConfig is FAILED!"},
      {"failure", [](auto& c) { c.status = RemoteConfigClient::FetchStatus::Failure; },
       "Latest Fetch failed."},
      {"pending", [](auto& c) { c.status = RemoteConfigClient::FetchStatus::Pending; },
       "Latest Fetch call still pending."},
      {"bare text",
       [](auto& c) {
         c.parameters = {{"localizeUrl", "http://bare"}};
       },
       "Remote config: the fetched text is not JSON"},
  };
  for (const Case& c : cases) {
    engine::Engine::Reset();
    XLoader::SaveFile(cache, RemoteConfigService::REMOTE_CONFIG_FILENAME, true);
    // Loaded without the flag, this is the file as stored. Comparing it afterwards shows that the
    // failed fetch left the very bytes alone, not just an equivalent text.
    const XLoader::Bytes stored = *XLoader::LoadFile(RemoteConfigService::REMOTE_CONFIG_FILENAME);
    // A fresh client for each case keeps one case's settings out of the next. It has to be in
    // place before Create, which asks the factory for it.
    client = std::make_shared<FakeRemoteConfigClient>();
    c.setUp(*client);
    int announced = 0;
    auto listen = RemoteConfigService::OnFetchCompleted.Subscribe([&](const auto&) { ++announced; });
    engine::LogCapture log;
    RemoteConfigService* service = Create();
    Step(5);
    EXPECT_FALSE(service->initCompleted) << c.name;
    EXPECT_EQ(announced, 0) << c.name;
    EXPECT_EQ(game::CurrentRemoteConfig()->maxContinueCount, 9) << c.name;
    EXPECT_EQ(*XLoader::LoadFile(RemoteConfigService::REMOTE_CONFIG_FILENAME), stored) << c.name;
    EXPECT_TRUE(log.Contains(c.log)) << c.name;
  }
}

// A successful fetch with no parameters still counts as a configuration. The cached 9 gives way to
// the built-in 5 and the cache becomes an empty object, unlike a failed fetch, which keeps both.
TEST_F(RemoteConfigServiceTest, NoParametersApplyTheDefaults) {
  XLoader::SaveFile(R"({"maxContinueCount": 9})", RemoteConfigService::REMOTE_CONFIG_FILENAME, true);
  RemoteConfigService* service = Create();
  Step(4);
  EXPECT_TRUE(service->initCompleted);
  EXPECT_EQ(game::CurrentRemoteConfig()->maxContinueCount, 5);
  EXPECT_EQ(CacheText(), "{}");
}

TEST_F(RemoteConfigServiceTest, SecondServiceIsIgnored) {
  RemoteConfigService* first = Create();
  engine::LogCapture log;
  RemoteConfigService* second = Create();
  EXPECT_EQ(RemoteConfigService::Instance, first);
  EXPECT_TRUE(log.Contains("RemoteConfigService should have only 1 instance!"));
  // No fetch has begun yet, since the first service is still waiting for its dependency answer.
  // After the steps the count is 1, not 2, so the ignored service asked for nothing.
  EXPECT_EQ(client->fetches, 0);
  Step(3);
  EXPECT_EQ(client->fetches, 1);
  (void)second;
}

TEST_F(RemoteConfigServiceTest, HttpClientAgainstALoopbackServer) {
  testsupport::LoopbackServer server;
  server.Serve("config/remote", R"({"parameters": [{"key": "maxContinueCount", "value": "3"},
                                                     {"key": "initAdsAtFirstTime", "value": "false"}]})");
  server.Serve("config/bad", R"({"parameters": {"key": "x"}})");
  // The task result and the fetch status are separate answers. A malformed reply and a path that
  // is not served still complete the task, with status Failure; an address that refuses the
  // connection fails the task itself.
  struct Case {
    std::string url;
    bool taskSucceeded;
    RemoteConfigClient::FetchStatus status;
    std::size_t parameters;
  } cases[] = {
      {server.Url("config/remote"), true, RemoteConfigClient::FetchStatus::Success, 2},
      {server.Url("config/bad"), true, RemoteConfigClient::FetchStatus::Failure, 0},
      {server.Url("config/none"), true, RemoteConfigClient::FetchStatus::Failure, 0},
      {"http://127.0.0.1:1/config/remote", false, RemoteConfigClient::FetchStatus::Failure, 0},
  };
  for (const Case& c : cases) {
    engine::HttpRemoteConfigClient http(c.url);
    // An empty optional means that the completion has not run, which a plain number or flag could
    // not tell from a real answer.
    std::optional<int> dependency;
    http.CheckAndFixDependencies([&](int status) { dependency = status; });
    EXPECT_FALSE(dependency);  // never in the call that starts it
    std::optional<bool> fetched;
    bool activated = false;
    http.Fetch([&](bool ok, const std::string&) {
      fetched = ok;
      http.Activate([&] { activated = true; });
    });
    // The loop ends on activation, or as soon as the task reports failure, without waiting for
    // activation then. The limit of 600 rounds keeps a missing answer from hanging the test; the
    // assertion on fetched then reports it.
    for (int i = 0; i < 600 && !activated && !(fetched && !*fetched); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the server runs on its own thread
    }
    EXPECT_EQ(dependency, RemoteConfigClient::kDependencyAvailable) << c.url;
    ASSERT_TRUE(fetched) << c.url;
    EXPECT_EQ(*fetched, c.taskSucceeded) << c.url;
    EXPECT_EQ(http.LastFetchStatus(), c.status) << c.url;
    EXPECT_EQ(http.ActiveParameters().size(), c.parameters) << c.url;
  }
  // A file address is turned down at the dependency check, so one step is enough and no fetch is
  // tried.
  engine::HttpRemoteConfigClient file("file:///etc/hostname");
  std::optional<int> dependency;
  file.CheckAndFixDependencies([&](int status) { dependency = status; });
  Step();
  EXPECT_EQ(dependency, RemoteConfigClient::kDependencyUnavailable);
}

TEST(ParametersReply, ReadsOnlyTheDocumentedForm) {
  // The number 2 comes out as the text "2", so values may be given either way, while the rows
  // below show that a key must be text.
  const auto good = engine::ReadParametersReply(
      R"({"parameters": [{"key": "a", "value": "1"}, {"key": "b", "value": 2}]})");
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, (RemoteConfigClient::Parameters{{"a", "1"}, {"b", "2"}}));
  // A reply without a parameters list is an error, not an empty configuration; otherwise "{}"
  // would pass for a valid answer and bring the defaults back.
  for (const char* bad :
       {"", "[]", "{}", R"({"parameters": {}})", R"({"parameters": [1]})",
        R"({"parameters": [{"key": 1, "value": "1"}]})", R"({"parameters": [{"key": "a"}]})"})
    EXPECT_FALSE(engine::ReadParametersReply(bad)) << bad;
}

}  // namespace
