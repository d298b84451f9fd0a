// Kills the game at random moments while it buys songs and credits finished runs, then reads the
// record as the next start would: a purchase is there with its payment or not at all, and a run's
// score is there with its experience, tiles and diamonds or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "data/storage/FileHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/Settings.h"
#include "player/UserDataHelper.h"
#include "session/services/GameServices.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr int kStartDiamonds = 1000000;
constexpr int kPrice = 7;  // each song bought
constexpr int kRunDiamonds = 3, kRunExp = 11, kRunTiles = 5;
constexpr int kPlayedSong = 1;  // every run plays it; its best score counts the runs

// LANESONG_KILL_ROUNDS sets how many kills a run makes (scripts/kill-progress runs 200).
int Rounds() {
  const char* text = std::getenv("LANESONG_KILL_ROUNDS");
  return text ? std::max(1, std::atoi(text)) : 12;
}

class KillDuringProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::AppInfo::SetDataFolder(dir.string()); }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::AppInfo::Reset();
  }
  // The game's start on the data folder: the record loaded (or a new one made).
  void Start() {
    engine::Engine::Reset();
    engine::Settings::Open((dir / "prefs.json").string());
    auto* root = engine::GameObject::Create("Services");
    helper = root->AddComponent<game::UserDataHelper>();
    services = root->AddComponent<game::GameServices>();
    helper->Init();
  }
  // The child's endless play: a finished run, then a purchase, over and over, telling the parent
  // after each step. Never returns.
  [[noreturn]] void PlayForever(int tell) {
    // Run i scores i and buys song 1000 + i, so the record tells which changes it holds.
    for (std::int64_t i = helper->user_data->exp / kRunExp + 1;; ++i) {
      services->sessionData.song = std::make_shared<game::SongDataModel>();
      services->sessionData.song->id = kPlayedSong;
      services->sessionData.score = static_cast<int>(i);
      services->sessionData.star = 1;
      services->sessionData.totalTile = kRunTiles;
      services->sessionData.diamondCollected = kRunDiamonds;
      services->sessionData.expCollected = kRunExp;
      services->RewardWhenGameFinish();
      game::SongDataModel song;
      song.id = static_cast<int>(1000 + i);
      song.typeValue = kPrice;
      services->SongBuy(song, "kill test");
      const char tick = 1;
      if (::write(tell, &tick, 1) != 1) ::_exit(1);
    }
  }

  testsupport::ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  game::UserDataHelper* helper = nullptr;
  game::GameServices* services = nullptr;
};

TEST_F(KillDuringProgressTest, EveryChangeIsOnTheDiskWholeOrNotAtAll) {
  Start();
  helper->user_data->diamond = kStartDiamonds;
  helper->SaveLocal();
  std::mt19937 random(20261224);
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      Start();
      PlayForever(pipe[1]);
    }
    ::close(pipe[1]);
    // A few steps, then a kill some microseconds into the next: anywhere in a save.
    char tick;
    const int steps = static_cast<int>(random() % 3);
    for (int seen = 0; seen < steps; ++seen) ASSERT_EQ(::read(pipe[0], &tick, 1), 1);
    ::usleep(static_cast<useconds_t>(random() % 3000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipe[0]);

    std::optional<game::UserDataModel> saved;
    ASSERT_NO_THROW(saved = game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(
                        game::UserDataHelper::PROFILE_KEY, engine::file_limits::kPlayerRecord))
        << "round " << round;
    ASSERT_TRUE(saved) << "round " << round;
    const game::UserDataSong* played = saved->GetSongPlayed(kPlayedSong);
    const std::int64_t runs = saved->exp / kRunExp;
    EXPECT_EQ(saved->exp % kRunExp, 0) << "round " << round;
    EXPECT_EQ(played ? played->score : 0, runs) << "round " << round;  // the score with its reward
    EXPECT_EQ(saved->total_tile, runs * kRunTiles) << "round " << round;
    const auto bought = static_cast<std::int64_t>(saved->song_buy.size());
    EXPECT_LE(bought, runs) << "round " << round;  // a kill between a run and its purchase skips that one
    EXPECT_EQ(saved->diamond, kStartDiamonds + runs * kRunDiamonds - bought * kPrice)  // paid, every one
        << "round " << round;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      EXPECT_FALSE(entry.path().filename().string().starts_with("USERDATA_PROFILE.damaged"))
          << "round " << round;
  }
}

}  // namespace
