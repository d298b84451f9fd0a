/*
 * Checks how the player record is created, saved, read back and recovered on disk, using a scratch
 * data folder. Start() plays the part of a new app run: it resets the engine and adds a new
 * helper, while the files in the folder stay. Init() then reads or creates the record, so a test
 * puts its prepared files in place before that call. What was saved is judged by the folder's
 * contents, by a second read through FileHelper, or by the record that a later run gets.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/storage/FileHelper.h"
#include "data/storage/MainThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "player/UserDataHelper.h"
#include "tests/support/ScratchFolder.h"

using game::UserDataHelper;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class UserDataHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to be set before Start() adds the helper, so that the record is looked for in
    // the scratch folder.
    engine::AppInfo::SetDataFolder(dir.string());
    Start();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::AppInfo::Reset();
  }
  // A fresh app start on the same data folder.
  void Start() {
    // The reset ends the previous run, so the old helper pointer must not be used after it; the
    // new one is stored below. Init() is left to the test, which may first want to write files or
    // look at the state before it.
    engine::Engine::Reset();
    auto* root = engine::GameObject::Create("Services");
    root->AddComponent<game::MainThread>();
    helper = root->AddComponent<UserDataHelper>();
  }
  std::filesystem::path File() const { return dir / UserDataHelper::PROFILE_KEY; }
  // Matches by prefix because set-aside and unfinished files carry a varying ending after the
  // record's name. The folder must exist, or directory_iterator throws.
  int FilesStartingWith(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      n += e.path().filename().string().starts_with(prefix);
    return n;
  }

  // Must stay declared before dir, which is a reference into it: members are initialised in the
  // order of declaration.
  testsupport::ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  UserDataHelper* helper = nullptr;
};

TEST_F(UserDataHelperTest, FirstStartCreatesAndSavesANewRecord) {
  EXPECT_FALSE(helper->IsInit());
  helper->SaveLocal();  // before Init: writes nothing
  EXPECT_FALSE(std::filesystem::exists(File()));

  helper->Init();
  EXPECT_TRUE(helper->IsInit());
  EXPECT_TRUE(helper->IsNewUser());
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(helper->user_data->diamond, 10);
  EXPECT_EQ(helper->user_data->total_free_revive, 1);
  EXPECT_EQ(helper->user_data->current_instrument, "piano");

  // The device id reaches the new record on a later frame, not while it is being built.
  EXPECT_TRUE(helper->user_data->device_sync_name.empty());
  engine::Engine::Step(kFrame);
  EXPECT_EQ(helper->user_data->device_sync_name, engine::AppInfo::DeviceId());
}

TEST_F(UserDataHelperTest, RestartReadsTheRecordBackWithThePianoSelected) {
  helper->Init();
  helper->user_data->diamond = 33;
  helper->user_data->device_sync_name = "other-device";
  // Neither this field nor instrument_with_ads has a key in the record's JSON, so after the
  // restart both are back at their starting values.
  helper->user_data->current_instrument = "guitar";
  helper->user_data->instrument_with_ads = "violin";
  // Has to come last: this one save also carries the fields set above to disk.
  helper->user_data->UpdateSongPlayed(7, 500, 2, 80);  // saves

  Start();
  helper->Init();
  EXPECT_FALSE(helper->IsNewUser());
  EXPECT_EQ(helper->user_data->diamond, 33);
  EXPECT_EQ(helper->user_data->GetSongPlayed(7)->score, 500);
  EXPECT_EQ(helper->user_data->current_instrument, "piano");
  EXPECT_TRUE(helper->user_data->instrument_with_ads.empty());
  // A new record gets its device id on a frame after Init(), so the step gives that late write its
  // chance to replace the value read.
  engine::Engine::Step(kFrame);
  EXPECT_EQ(helper->user_data->device_sync_name, "other-device");  // a read record keeps its value
}

TEST_F(UserDataHelperTest, PeriodicAndPauseSavesWriteTheRecord) {
  helper->Init();
  helper->user_data->diamond = 50;  // not saved by itself
  // 59 * 60 frames are 59 seconds, just short of the timed save, so the file still holds the 10
  // diamonds that Init() wrote.
  for (int i = 0; i < 59 * 60; ++i) engine::Engine::Step(kFrame);
  EXPECT_EQ(game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(UserDataHelper::PROFILE_KEY,
                                                                       engine::file_limits::kPlayerRecord)
                ->diamond,
            10);
  // Two more seconds make 61. Stopping a full second to either side of the minute keeps rounding
  // in the summed frame times from deciding the result.
  for (int i = 0; i < 2 * 60; ++i) engine::Engine::Step(kFrame);
  EXPECT_EQ(game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(UserDataHelper::PROFILE_KEY,
                                                                       engine::file_limits::kPlayerRecord)
                ->diamond,
            50);

  helper->user_data->diamond = 60;
  // No frame is stepped after the pause, so the save must happen within this call.
  engine::Engine::SetApplicationPaused(true);
  EXPECT_EQ(game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(UserDataHelper::PROFILE_KEY,
                                                                       engine::file_limits::kPlayerRecord)
                ->diamond,
            60);
  // The pause save also puts the timer back to the full interval, although frames have passed
  // since the timed save.
  EXPECT_FLOAT_EQ(helper->autoSaveTimer, UserDataHelper::TIME_UPDATE);
}

TEST_F(UserDataHelperTest, DamagedSaveIsMovedAsideAndANewRecordStarts) {
  std::filesystem::create_directories(dir);
  // Valid JSON with the right type tag, but the text in a number's place makes the record
  // unreadable. The temporary stream closes at the end of the statement, so the file is complete
  // before Init().
  std::ofstream(File()) << "{\"type\":\"UserDataModel\",\"data\":{\"diamond\":\"lots\"}}";
  engine::LogCapture log;
  helper->Init();
  EXPECT_TRUE(helper->IsInit());
  EXPECT_TRUE(helper->IsNewUser());
  EXPECT_EQ(helper->user_data->diamond, 10);
  EXPECT_EQ(FilesStartingWith(std::string(UserDataHelper::PROFILE_KEY) + ".damaged-"), 1);
  EXPECT_GE(log.Count("cannot be read", engine::LogLevel::Error), 1);
  EXPECT_TRUE(game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(UserDataHelper::PROFILE_KEY,
                                                                         engine::file_limits::kPlayerRecord));
}

TEST_F(UserDataHelperTest, EveryRecordThatDoesNotReadAsTheCurrentOneIsKeptAsideAndNamed) {
  // Well formed apart from its size: the 5 MiB email alone takes it over the limit.
  const std::string tooLarge =
      R"({"type":"UserDataModel","data":{"email":")" + std::string(5 * 1024 * 1024, 'x') + "\"}}";
  const std::pair<const char*, std::string> cases[] = {
      {"another type tag", R"({"type":"SongDataModel","data":{"diamond":900}})"},
      {"no type tag", R"({"data":{"diamond":900}})"},
      {"not JSON", "\x89PNG garbage"},
      {"empty", ""},
      {"a list for a record", R"({"type":"UserDataModel","data":[1,2]})"},
      {"nested too deep",
       R"({"type":"UserDataModel","data":)" + std::string(200, '[') + std::string(200, ']') + "}"},
      {"over the 4 MiB limit", tooLarge},
  };
  for (const auto& [name, text] : cases) {
    // Clears the copy set aside by the previous case, so the count of 1 below belongs to this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(File(), std::ios::binary) << text;
    Start();
    engine::LogCapture log;
    helper->Init();
    EXPECT_TRUE(helper->IsNewUser()) << name;
    EXPECT_EQ(FilesStartingWith(std::string(UserDataHelper::PROFILE_KEY) + ".damaged-"), 1) << name;
    ASSERT_FALSE(helper->DamagedCopy().empty()) << name;
    EXPECT_TRUE(log.Contains(helper->DamagedCopy())) << name;  // the log says where
    std::ifstream copy(helper->DamagedCopy(), std::ios::binary);
    // The copy must match byte for byte, hence the binary streams on both sides.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), text) << name;
  }
}

TEST_F(UserDataHelperTest, UnfinishedSavesOfAKilledRunAreRemovedAtStart) {
  helper->Init();
  helper->user_data->diamond = 77;
  helper->SaveLocal();
  std::ofstream(dir / (std::string(UserDataHelper::PROFILE_KEY) + ".saving-a1b2c3")) << "{\"type\":";
  std::ofstream(dir / (std::string(UserDataHelper::PROFILE_KEY) + ".saving-zzzzzz")) << "";
  Start();
  helper->Init();
  EXPECT_EQ(FilesStartingWith(std::string(UserDataHelper::PROFILE_KEY) + ".saving-"), 0);
  // The leftovers go without touching the finished record, and they do not count as damage.
  EXPECT_EQ(helper->user_data->diamond, 77);
  EXPECT_TRUE(helper->DamagedCopy().empty());
}

// A killed game process never leaves an unreadable or half-written record: each run kills a saving
// child at a different point of its save loop.
TEST_F(UserDataHelperTest, KillDuringSaveNeverLeavesAnUnreadableRecord) {
  helper->Init();
  // The 200 songs also serve as the mark of a complete record when the file is read after each
  // kill.
  for (int i = 0; i < 200; ++i) helper->user_data->song_data.push_back({i, i, 3, i, i});  // a slow save
  helper->SaveLocal();
  for (int run = 0; run < 50; ++run) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child works on its own copy of the record and never returns to the test runner: it saves
    // until it is killed, or leaves through _exit.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      for (int i = 0;; ++i) {
        helper->user_data->diamond = i;
        helper->SaveLocal();
        const char tick = 1;
        if (::write(ready[1], &tick, 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    char tick;
    // Each tick stands for one finished save. The parent waits for one, two or three of them, for
    // example two in run 4 as 4 % 3 is 1, and then kills the child while it goes on saving.
    for (int seen = 0; seen <= run % 3; ++seen) ASSERT_EQ(::read(ready[0], &tick, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);

    auto saved = game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(
        UserDataHelper::PROFILE_KEY, engine::file_limits::kPlayerRecord);
    ASSERT_TRUE(saved) << "run " << run;
    EXPECT_EQ(saved->song_data.size(), 200u) << "run " << run;
  }
}

}  // namespace
