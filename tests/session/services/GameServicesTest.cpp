/*
 * Drives GameServices and UserDataHelper on a throwaway data folder, through start-up, purchases,
 * rewards, runs, retention days and the song list download. Tests usually load a two-song
 * catalogue and the player record, change the record directly, call one service and check the
 * result in memory or in the saved file. Calling Start again stands for a restart: the components
 * are new, the stored data stays. Analytics, the clock and the offline switch are global, so
 * TearDown restores them for the next test.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>

#include "data/config/InstrumentInfo.h"
#include "data/storage/FileHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/Network.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "player/UserDataHelper.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/GameServices.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StepUntil.h"

using engine::Settings;
using game::GameServices;
using game::UserDataHelper;

namespace {

// The tests lean on these rows: song 3 comes first and is free, song 5 costs 20 diamonds and alone
// has a song file.
const char* kCatalogue =
    "id\tsongName\tauthor\ttypeData\ttypeValue\tlocation\turlMidiFile\turlSongFile\n"
    "3\tThree\tAnn\tfree\t0\thot\tm3.mid\t\n"
    "5\tFive\tBob\tdiamond\t20\tvocal\tm5.mid\tm5.mp3\n";

// Keeps event names in the order they arrive and drops their parameters, which is enough to check
// order and count.
struct RecordingAnalytics : game::AnalyticBase {
  std::vector<std::string> names;
  std::string id() const override { return "RecordingAnalytics"; }
  void LogEvent(const std::string& name, const std::vector<game::AnalyticParam>&) override {
    names.push_back(name);
  }
};

class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // Closed before the folder changes, so that settings held open by the previous test are not
    // carried into this one.
    Settings::Close();
    engine::AppInfo::SetDataFolder(dir.string());
    // Registered before Start, so that events are recorded from the moment the components exist.
    game::AnalyticHelper::analytics = {&analytics};
    Start();
  }
  void TearDown() override {
    // The list holds the address of a fixture member, so it must be emptied before the fixture is
    // destroyed.
    game::AnalyticHelper::analytics.clear();
    // The retention test installs a stopped clock; being static, it would otherwise stay stopped
    // for later tests.
    GameServices::clock = [] { return std::chrono::system_clock::now(); };
    engine::Network::SetOffline(false);
    engine::Engine::Reset();
    Settings::Close();
    engine::AppInfo::Reset();
  }
  // A fresh app start on the same data folder and settings.
  void Start() {
    // Both pointers below are set anew. Anything taken from the old components or their record
    // before a restart must not be used after it.
    engine::Engine::Reset();
    auto* root = engine::GameObject::Create("Services");
    helper = root->AddComponent<UserDataHelper>();
    services = root->AddComponent<GameServices>();
  }
  // Supplies songs and record without services->Init(), so isInitialized stays false and no
  // tutorial starts on its own.
  void LoadCatalogueAndRecord() {
    services->catalogue.ParseSongData("list.txt", std::string(kCatalogue), {});
    helper->Init();
  }
  // Dereferences user_data, so the record has to be loaded first, by LoadCatalogueAndRecord() or
  // by the services' Init().
  game::UserDataModel& record() { return *helper->user_data; }

  testsupport::ScratchFolder scratch;
  // Refers into scratch and therefore has to be declared after it, since members are initialised
  // in order of declaration.
  const std::filesystem::path& dir = scratch.path();
  RecordingAnalytics analytics;
  UserDataHelper* helper = nullptr;
  GameServices* services = nullptr;
};

TEST_F(GameServicesTest, OfflineInitReadsTheCatalogueLoadsTheRecordAndStartsTheTutorial) {
  engine::Network::SetOffline(true);
  // Nothing has been downloaded into this folder yet, so the offline start has to fall back on
  // this built-in text.
  services->catalogue.songTxt = kCatalogue;
  int changes = 0;
  auto subscription = GameServices::OnGameProfileChange.Subscribe([&] { ++changes; });
  services->Init();
  EXPECT_TRUE(services->isInitialized);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(helper->IsInit());
  ASSERT_TRUE(services->sessionData.song);
  EXPECT_EQ(services->sessionData.placement, "tutorial");
  EXPECT_FALSE(Settings::GetString("install_day").empty());
  // The order counts too. song_play is there because Init itself starts the tutorial run, and
  // retention is reported last.
  const std::vector<std::string> expected = {"fn_app_open", "fn_loading_screen_end", "song_play",
                                             "fn_tutorial_screen_start", "retention"};
  EXPECT_EQ(analytics.names, expected);
  // Starting the tutorial does not make its song a played one: both still count as unplayed. Only
  // the record entry written below takes song 5 off the list.
  EXPECT_EQ(services->catalogue.GetNotPlayedSongs().size(), 2u);
  record().UpdateSongPlayed(5, 1, 1, 1);
  ASSERT_EQ(services->catalogue.GetNotPlayedSongs().size(), 1u);
  EXPECT_EQ(services->catalogue.GetNotPlayedSongs()[0]->id, 3);
}

TEST_F(GameServicesTest, NewPlayerGetsTheTutorialSongAndAPlayerWithAnEntryDoesNot) {
  LoadCatalogueAndRecord();
  EXPECT_TRUE(services->PlayFirstSong());
  ASSERT_TRUE(services->sessionData.song);
  EXPECT_EQ(services->sessionData.song->id, 3);
  EXPECT_EQ(services->sessionData.placement, "tutorial");
  EXPECT_EQ(services->PlaySongFrom(), "Songlist");

  record().UpdateSongPlayed(3, 10, 1, 5);
  EXPECT_FALSE(services->PlayFirstSong());  // "first_time_tutorial" was never written
  // With the entry gone, the refusal below can only come from the completed-first-song mark.
  record().song_data.clear();
  GameServices::SetCompletedFirstSong();
  EXPECT_FALSE(services->PlayFirstSong());
}

TEST_F(GameServicesTest, SongBuyNeedsTheWholePriceAndAlwaysLogs) {
  LoadCatalogueAndRecord();
  const auto& song = *services->catalogue.GetSongModelWithId(5);
  // One diamond short of the price of 20, so the purchase is refused and nothing is taken. With
  // exactly 20 it succeeds and leaves 0.
  record().diamond = 19;
  EXPECT_FALSE(services->SongBuy(song, "songlist"));
  EXPECT_EQ(record().diamond, 19);
  EXPECT_FALSE(record().isSongBought(5));
  record().diamond = 20;
  EXPECT_TRUE(services->SongBuy(song, "songlist"));
  EXPECT_EQ(record().diamond, 0);
  EXPECT_TRUE(record().isSongBought(5));
  // Two events for two attempts: the refused one is logged as well.
  EXPECT_EQ(std::count(analytics.names.begin(), analytics.names.end(), "song_buy"), 2);
}

TEST_F(GameServicesTest, CountersAtTheirLargestStayThereAfterACreditedRunAndAnAdReward) {
  LoadCatalogueAndRecord();
  record().total_tile = std::numeric_limits<int>::max();
  record().exp = std::numeric_limits<std::int64_t>::max();
  // One below the maximum, so the run's 5 diamonds alone would overflow a plain addition. The sum
  // has to stop at the maximum, and the ad's 10 diamonds must then leave it there.
  record().diamond = std::numeric_limits<int>::max() - 1;
  services->sessionData.song =
      std::make_shared<game::SongDataModel>(*services->catalogue.GetSongModelWithId(3));
  services->sessionData.totalTile = 50;
  services->sessionData.expCollected = 50;
  services->sessionData.diamondCollected = 5;
  services->RewardWhenGameFinish();
  services->RewardAdDiamonds(10);
  // The first call fills the counter to its maximum, the second asks for one more and must change
  // nothing.
  services->RewardAdFreeRevive(std::numeric_limits<int>::max());
  services->RewardAdFreeRevive(1);
  EXPECT_EQ(record().total_tile, std::numeric_limits<int>::max());
  EXPECT_EQ(record().exp, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(record().diamond, std::numeric_limits<int>::max());
  EXPECT_EQ(record().total_free_revive, std::numeric_limits<int>::max());
}

TEST_F(GameServicesTest, APurchaseIsPaidOnceAndSavedWithItsPayment) {
  LoadCatalogueAndRecord();
  const auto& song = *services->catalogue.GetSongModelWithId(5);
  record().diamond = 50;
  ASSERT_TRUE(services->SongBuy(song, "songlist"));
  EXPECT_TRUE(services->SongBuy(song, "songlist"));  // owned already: nothing more to pay
  EXPECT_EQ(record().diamond, 30);
  // The test never calls a save itself, so finding the purchase and the reduced diamonds in the
  // file shows that SongBuy wrote both.
  auto saved = game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(UserDataHelper::PROFILE_KEY,
                                                                          engine::file_limits::kPlayerRecord);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->diamond, 30);
  EXPECT_TRUE(saved->isSongBought(5));

  game::InstrumentInfo guitar;
  guitar.id = "guitar";
  guitar.price = 12;
  // Two calls, one payment: 30 - 12 = 18 diamonds, and not 6.
  services->InstrumentBuy(guitar, "shop");
  services->InstrumentBuy(guitar, "shop");
  EXPECT_EQ(record().diamond, 18);
  saved = game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(UserDataHelper::PROFILE_KEY,
                                                                     engine::file_limits::kPlayerRecord);
  EXPECT_EQ(saved->diamond, 18);
  EXPECT_TRUE(saved->isInstrumentBought("guitar"));
}

TEST_F(GameServicesTest, CostsNeverGoBelowZeroAndRevivesNeedASecondRun) {
  LoadCatalogueAndRecord();
  record().diamond = 4;
  // 4 - 10 stops at 0 instead of going to -6; the revives below are held at 0 in the same way.
  services->MinusDiamond(10);
  EXPECT_EQ(record().diamond, 0);
  services->MinusFreeRevive(3);
  EXPECT_EQ(record().total_free_revive, 0);

  services->RewardAdFreeRevive(2);
  // Two revives are in hand by now, so the refusal comes from the start count alone.
  Settings::SetInt("song_start_count", 1);
  EXPECT_FALSE(services->CanUseFreeRevive());  // the player's first run
  Settings::SetInt("song_start_count", 2);
  EXPECT_TRUE(services->CanUseFreeRevive());
}

TEST_F(GameServicesTest, GoingHomeStartsTheAdManager) {
  // The manager is not handed to the services, so GoHome has to reach it on its own.
  auto* ads = engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
  LoadCatalogueAndRecord();
  services->GoHome();
  EXPECT_TRUE(ads->inited);
}

TEST_F(GameServicesTest, ChallengeWithAnUnknownIdPlaysTheFirstSong) {
  LoadCatalogueAndRecord();
  // No song has id 999. The first catalogue entry, song 3, steps in, while mode and placement
  // remain those of a challenge.
  services->PlayChallengeMode(999);
  ASSERT_TRUE(services->sessionData.song);
  EXPECT_EQ(services->sessionData.song->id, 3);
  EXPECT_EQ(services->sessionData.gameMode, game::GameMode::Challenge);
  EXPECT_EQ(services->sessionData.placement, "challenge");
}

TEST_F(GameServicesTest, ProfileChangesAreDroppedBeforeStartUpHasFinished) {
  int changes = 0;
  auto subscription = GameServices::OnGameProfileChange.Subscribe([&] { ++changes; });
  LoadCatalogueAndRecord();
  services->RewardAdDiamonds(5);
  EXPECT_EQ(changes, 0);
  // Set by hand because Init() is not run here; from now on a reward raises the event.
  services->isInitialized = true;
  services->RewardAdDiamonds(5);
  EXPECT_EQ(changes, 1);
  // Only the event was dropped, not the reward: a new record starts with 10 diamonds, and 10 + 5 +
  // 5 = 20.
  EXPECT_EQ(record().diamond, 20);
}

TEST_F(GameServicesTest, CreditedRunIsKeptAndOfferedAsMenuMusicAfterARestart) {
  LoadCatalogueAndRecord();
  services->PlayGame(*services->catalogue.GetSongModelWithId(5), game::GameMode::Normal, "songlist",
                     "Songlist");
  auto& session = services->sessionData;
  session.score = 700;
  session.star = 4;
  session.totalTile = 250;
  session.diamondCollected = 2;
  session.expCollected = 250;
  services->RewardWhenGameFinish();
  EXPECT_EQ(record().GetSongPlayed(5)->score, 700);
  // The 10 diamonds of a new record plus the 2 collected in the run.
  EXPECT_EQ(record().diamond, 12);
  EXPECT_EQ(record().exp, 250);
  EXPECT_EQ(record().total_tile, 250);
  EXPECT_EQ(services->totalSongPlay, 1);

  Start();
  // The new services start without songs, so the list is parsed again. The test does not load the
  // record again: the last song has to come from what was stored before the restart.
  services->catalogue.ParseSongData("list.txt", std::string(kCatalogue), {});
  auto last = services->GetLastSongPlayed();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->id, 5);
  EXPECT_EQ(last->urlSongFile, "m5.mp3");
}

TEST_F(GameServicesTest, APracticeRunLeavesBestsDiamondsAndExperienceAsTheyWereAndARestartKeepsItsChoice) {
  LoadCatalogueAndRecord();
  const auto& song = *services->catalogue.GetSongModelWithId(5);
  // An ordinary run comes first, so that there is a best of 300 which the practice run's 900 could
  // wrongly replace.
  services->PlayGame(song, game::GameMode::Normal, "songlist", "Songlist");
  services->sessionData.score = 300;
  services->RewardWhenGameFinish();
  // Copies taken after the ordinary run, because the record itself is changed in place by later
  // rewards.
  const int diamonds = record().diamond;
  const auto exp = record().exp;
  const int tiles = record().total_tile;

  game::PracticeChoice slow;
  slow.speedPercent = 60;
  slow.wait = true;
  services->PlayGame(song, game::GameMode::Normal, "practice", "Songlist", slow);
  // A reference to the services' own session, so the checks after RestartGame and the last
  // PlayGame see its current state.
  auto& session = services->sessionData;
  ASSERT_TRUE(session.practice);
  session.score = 900;  // a better score, at 60 % with tiles that wait
  session.totalTile = 400;
  session.diamondCollected = 4;
  session.expCollected = 400;
  services->RewardWhenGameFinish();
  EXPECT_EQ(record().GetSongPlayed(5)->score, 300);
  EXPECT_EQ(record().diamond, diamonds);
  EXPECT_EQ(record().exp, exp);
  EXPECT_EQ(record().total_tile, tiles);
  // The file is checked as well, since a practice score that reached only the disk would turn up
  // at the next start.
  auto saved = game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(UserDataHelper::PROFILE_KEY,
                                                                          engine::file_limits::kPlayerRecord);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetSongPlayed(5)->score, 300);

  services->RestartGame();
  ASSERT_TRUE(session.practice) << "playing again from the pause menu practises the same way";
  EXPECT_EQ(session.practice->speedPercent, 60);
  services->PlayGame(song, game::GameMode::Normal, "songlist", "Songlist");
  EXPECT_FALSE(session.practice) << "a run started without a choice is an ordinary run";
}

TEST_F(GameServicesTest, RetentionCountsWholeDaysSinceTheFirstStart) {
  const auto first = std::chrono::system_clock::now();
  // A stopped clock makes the difference exact: the first check sees zero time passed and stores
  // the install day.
  GameServices::clock = [first] { return first; };
  services->CheckRentention();
  EXPECT_EQ(GameServices::TotalInstallDays, 0);
  const std::string stored = Settings::GetString("install_day");
  EXPECT_FALSE(stored.empty());

  // 36 hours are one and a half days, and only whole days count, so the result is 1. The stored
  // day must stay the first one, or the count would start over with each check.
  GameServices::clock = [first] { return first + std::chrono::hours(36); };
  services->CheckRentention();
  EXPECT_EQ(GameServices::TotalInstallDays, 1);
  EXPECT_EQ(Settings::GetString("install_day"), stored);

  Settings::SetString("install_day", "not a date");
  // The count was 1 before, so 0 shows that an unreadable day resets it. The text itself is left
  // as it was, not replaced by today.
  services->CheckRentention();
  EXPECT_EQ(GameServices::TotalInstallDays, 0);
  EXPECT_EQ(Settings::GetString("install_day"), "not a date");
}

TEST_F(GameServicesTest, InstallDaysOutsideTheCalendarCountNoDays) {
  // These parse as dates but are extreme: far in the future, in year 1, and just before 1970.
  // Where system_clock counts 64-bit nanoseconds, as in libstdc++, it reaches only from about 1677
  // to 2262, so the outer two cannot be converted without overflow.
  for (const char* stored : {"9999-12-31 23:59:59", "0001-01-01 00:00:00", "1969-12-31 23:59:59"}) {
    Settings::SetString("install_day", stored);
    services->CheckRentention();
    EXPECT_EQ(GameServices::TotalInstallDays, 0) << stored;
    EXPECT_EQ(Settings::GetString("install_day"), stored);
  }
}

TEST_F(GameServicesTest, OfflineStartAfterOneOnlineStartShowsTheSameSongs) {
  httplib::Server server;
  server.set_keep_alive_max_count(1);  // no idle connection for stop() to wait out (5 s)
  server.Get("/data/Configs/mw4/songlist_global_v2.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kCatalogue, "text/plain");
  });
  // The system picks a free port, so the address below can be built only after binding.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();

  const std::string url =
      "http://127.0.0.1:" + std::to_string(port) + "/data/Configs/mw4/songlist_global_v2.txt";
  services->catalogue.songUrlDefault = url;
  bool done = false;
  services->ApplySongData([&] { done = true; });
  // The answer comes from a real server on another thread, so the number of frames it takes is not
  // fixed.
  testsupport::StepUntil([&] { return done; }, testsupport::StepLimit::OtherThread());
  // Server and thread are finished before the ASSERTs: one that failed earlier would return with
  // the thread still joinable, and destroying it would end the whole test program.
  server.stop();
  thread.join();
  ASSERT_TRUE(done);
  ASSERT_EQ(services->catalogue.songs.size(), 2u);
  EXPECT_EQ(services->catalogue.Artist().size(), 2u);

  Start();
  engine::Network::SetOffline(true);
  services->catalogue.songUrlDefault = url;
  // A decoy without songs 3 and 5: finding both below means the list came from the copy kept by
  // the online start, not from this text.
  services->catalogue.songTxt = "id\n99\n";
  done = false;
  services->ApplySongData([&] { done = true; });
  EXPECT_TRUE(done);  // offline: read at once
  ASSERT_EQ(services->catalogue.songs.size(), 2u);
  EXPECT_EQ(services->catalogue.songs[1].songName, "Five");
  // The artist list, filled with two names by the online start, is not brought back by the offline
  // one.
  EXPECT_TRUE(services->catalogue.Artist().empty());
}

}  // namespace
