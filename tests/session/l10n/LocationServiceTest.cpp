// The location service: the cached location or the lookup, the device language, and which table
// ends up current (shipped, downloaded, stored; a bad one never replaces a good one).
#include <gtest/gtest.h>

#include <chrono>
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
#include "platform/storage/Settings.h"
#include "session/config/RemoteConfigService.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocationService.h"
#include "tests/session/config/FakeRemoteConfigClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"

namespace {

using game::Localization;
using game::LocationService;

// Runs LocationService against a loopback HTTP server, with its settings, data and assets in a
// scratch folder. SetUp writes this table as the shipped one before a service exists, since a new
// service shows it at once. A test then creates a service, steps frames until an answer has been
// handled, and reads the outcome from tableSource, Localization, Settings or the log.
// Engine::Reset followed by a new service stands for a later start of the game: objects go, while
// settings and stored files stay.
constexpr const char* kShipped = "Key\tEnglish\tVietnamese\n1\tPlay\tChoi shipped\n";

class LocationServiceTest : public ::testing::Test {
 protected:
  // Settings are closed and reopened on a file in the scratch folder, so that a location cached
  // elsewhere cannot make a test skip its lookup.
  void SetUp() override {
    engine::Engine::Reset();
    Localization::Reset();
    std::filesystem::create_directories(scratch.path() / "assets" / "localization");
    std::ofstream(scratch.path() / "assets" / "localization" / "localization.txt") << kShipped;
    engine::AppInfo::SetDataFolder((scratch.path() / "data").string());
    engine::Resources::SetRoot((scratch.path() / "assets").string());
    engine::BuildSettings::Load(std::string(LANESONG_SOURCE_DIR) + "/assets/config/settings.json");
    engine::Settings::Close();
    engine::Settings::Open((scratch.path() / "data" / "prefs.json").string());
    // A fixed language keeps the expected texts independent of the machine the test runs on.
    LocationService::languageOverride = "Vietnamese";
    engine::GameObject::Create("XLoader")->AddComponent<game::XLoader>();
  }
  // Objects go first, while the settings and folders they were made with are still in place; after
  // that each static gets its ordinary value back.
  void TearDown() override {
    engine::Engine::Reset();
    Localization::Reset();
    LocationService::languageOverride.clear();
    engine::Settings::Close();
    engine::Resources::SetRoot("assets");
    engine::AppInfo::Reset();
  }
  LocationService* Create(const std::string& apiUrl) {
    auto* object = engine::GameObject::Create("LocationService");
    // The object is inactive while the component is added, so that the service does not start
    // before apiUrl is set. Activating it afterwards starts it with the test's address.
    object->SetActive(false);
    auto* service = object->AddComponent<LocationService>();
    service->apiUrl = apiUrl;
    object->SetActive(true);
    return service;
  }
  // Frames until `done` (the loopback server answers on its own thread).
  template <class Predicate>
  static void StepUntil(Predicate done) {
    // Gives up after 500 frames, at least one second of real time, without reporting anything. The
    // caller has to check the result itself.
    for (int i = 0; i < 500 && !done(); ++i) {
      engine::Engine::Step(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  static game::RemoteConfig WithTable(const std::string& url) {
    game::RemoteConfig config;
    config.localizeUrl = url;
    return config;
  }

  testsupport::ScratchFolder scratch;
  testsupport::LoopbackServer server;
};

TEST_F(LocationServiceTest, LooksUpTheCountryOnceAndShowsTheShippedTableAtOnce) {
  server.Serve("geo", R"({"status": "success", "country": "Viet Nam", "countryCode": "vn"})");
  LocationService* service = Create(server.Url("geo"));
  // No Step has run yet, so the table must be loaded by the time Create returns.
  EXPECT_EQ(Localization::Get("1", ""), "Choi shipped");  // from the first frame
  EXPECT_EQ(service->tableSource, "shipped");
  EXPECT_EQ(service->Language(), "Vietnamese");
  // The default code is "us", so "vn" can only have come from the server's answer.
  StepUntil([&] { return service->CountryCode() == "vn"; });
  EXPECT_EQ(service->locationInfo->country, "Viet Nam");
  // The cached text also holds the language, which the server did not send. The comparison is
  // exact, so the order of the fields counts too.
  const std::string cached = engine::Settings::GetString(LocationService::LOCAL_KEY, "");
  EXPECT_EQ(cached,
            R"({"status":"success","country":"Viet Nam","countryCode":"vn","language":"Vietnamese"})");

  engine::Engine::Reset();
  LocationService* again = Create(server.Url("geo"));
  // The condition never holds, so all 500 frames run and an unwanted second request has time to
  // reach the server before the hits are counted.
  StepUntil([] { return false; });
  EXPECT_EQ(server.Hits("geo"), 1);  // the cached location skips the lookup
  EXPECT_EQ(again->CountryCode(), "vn");
}

TEST_F(LocationServiceTest, FailedLookupKeepsTheDefaultsAndCachesNothing) {
  // The reply arrives and is valid JSON, but its status is not success, so it must count as a
  // failed lookup.
  server.Serve("geo", R"({"status": "fail"})");
  engine::LogCapture log;
  LocationService* service = Create(server.Url("geo"));
  // A hit is counted on the server's side, possibly before the service has handled the reply, so
  // the wait also needs the log line.
  StepUntil([&] { return server.Hits("geo") > 0 && log.Contains("geo: "); });
  EXPECT_EQ(service->CountryCode(), "us");
  EXPECT_FALSE(engine::Settings::HasKey(LocationService::LOCAL_KEY));
  engine::Engine::Reset();
  // Nothing is expected to listen on port 1, so here the connection itself fails instead of
  // bringing a bad reply.
  LocationService* unreachable = Create("http://127.0.0.1:1/geo");
  StepUntil([&] { return log.Contains("geo: Error: "); });
  EXPECT_TRUE(log.Contains("geo: Error: "));
  EXPECT_EQ(unreachable->CountryCode(), "us");
}

TEST_F(LocationServiceTest, DownloadedTableReplacesTheShippedOneOnceItReads) {
  server.Serve("geo", "{}");
  server.Serve("t.txt", "Key\tEnglish\tVietnamese\n1\tPlay\tChoi online\n");
  // This text has no tab, so its header names no language and the table cannot be read.
  server.Serve("bad.txt", "no header language\n");
  LocationService* service = Create(server.Url("geo"));
  service->OnConfigChanged(WithTable(server.Url("bad.txt")));
  // The file is also absent before the download starts. Only together with a counted hit does its
  // absence mean that it was fetched and then removed.
  StepUntil([&] {
    return server.Hits("bad.txt") > 0 && !std::filesystem::exists(game::XLoader::GetLocalPath("bad.txt"));
  });
  EXPECT_EQ(Localization::Get("1", ""), "Choi shipped");
  EXPECT_FALSE(
      std::filesystem::exists(game::XLoader::GetLocalPath("bad.txt")));  // not kept for the next start

  service->OnConfigChanged(WithTable(server.Url("t.txt")));
  StepUntil([&] { return service->tableSource == "online"; });
  EXPECT_EQ(Localization::Get("1", ""), "Choi online");

  // A later start serves the stored copy, without asking the server again.
  engine::Engine::Reset();
  // The reset also removed the XLoader made in SetUp, so the second start needs its own. The data
  // folder is untouched and still holds the stored t.txt.
  engine::GameObject::Create("XLoader")->AddComponent<game::XLoader>();
  LocationService* next = Create(server.Url("geo"));
  next->OnConfigChanged(WithTable(server.Url("t.txt")));
  // No Step has run since OnConfigChanged, so the stored copy is read within that call.
  EXPECT_EQ(next->tableSource, "cache");
  EXPECT_EQ(server.Hits("t.txt"), 1);
}

// Start-up's localisation step before the configuration has come: the table of the configuration
// that arrives later is loaded then.
TEST_F(LocationServiceTest, ConfigurationArrivingLaterBringsItsTable) {
  server.Serve("geo", "{}");
  server.Serve("later.txt", "Key\tEnglish\tVietnamese\n1\tPlay\tChoi later\n");
  auto client = std::make_shared<testsupport::FakeRemoteConfigClient>();
  // The fetch is held until Release, so InitLocalization runs while no configuration has arrived.
  client->holdFetch = true;
  // The quotes added around the address make the parameter's value a JSON string.
  client->parameters = {{"localizeUrl", "\"" + server.Url("later.txt") + "\""}};
  // The fake has to be in place before the component is added. The lambda shares the client with
  // the test, which releases it later.
  game::RemoteConfigService::makeClient = [client] { return client; };
  engine::GameObject::Create("RemoteConfigService")->AddComponent<game::RemoteConfigService>();
  LocationService* service = Create(server.Url("geo"));
  service->InitLocalization();
  StepUntil([] { return false; });
  EXPECT_EQ(Localization::Get("1", ""), "Choi shipped");
  client->Release();
  StepUntil([&] { return service->tableSource == "online"; });
  EXPECT_EQ(Localization::Get("1", ""), "Choi later");
  // InitLocalization and the arriving configuration both lead to this table, but it must be
  // downloaded only once.
  EXPECT_EQ(server.Hits("later.txt"), 1);
  // TearDown does not restore makeClient, so the test puts the HTTP client back itself.
  game::RemoteConfigService::makeClient = [] {
    return std::make_shared<engine::HttpRemoteConfigClient>(engine::HttpRemoteConfigClient::DefaultUrl());
  };
}

TEST_F(LocationServiceTest, AddressThatIsNotHttpIsIgnored) {
  LocationService* service = Create("http://127.0.0.1:1/geo");
  const std::string before = service->localizeUrl;
  engine::LogCapture log;
  // The address is refused within the call: no frame is stepped before the field and the log are
  // checked.
  service->OnConfigChanged(WithTable("file:///etc/passwd"));
  EXPECT_EQ(service->localizeUrl, before);
  EXPECT_TRUE(log.Contains("not http(s)"));
}

TEST(LocationInfo, JsonRoundTripAndNewValues) {
  // The text has no language field, so the reader has to fill in English.
  const auto info =
      LocationService::LocationInfo::FromJson(R"({"status":"success","country":"X","countryCode":"xx"})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->language, "English");
  // Since "xx" differs from the default "us", it must have survived both the writing and the
  // reading.
  EXPECT_EQ(LocationService::LocationInfo::FromJson(info->ToJson())->countryCode, "xx");
  // An array is valid JSON but not an object; the result is empty, not a LocationInfo full of
  // defaults.
  EXPECT_FALSE(LocationService::LocationInfo::FromJson("[]"));
  EXPECT_EQ(LocationService::LocationInfo{}.countryCode, "us");
}

}  // namespace
