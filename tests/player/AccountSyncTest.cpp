// The account link and its conflict rule, updates, sign-out and deletes, against a fake backend
// and sign-in service, with frames stepped by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/storage/MainThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "player/FacebookManager.h"
#include "player/LocalParserInitialize.h"
#include "player/UserDataHelper.h"
#include "tests/support/FakeOnline.h"
#include "tests/support/ScratchFolder.h"

using game::UserDataHelper;
using testsupport::FakeCloudBackend;
using testsupport::FakeSocialSignIn;
using Json = nlohmann::ordered_json;

namespace {

// Plays the app against fakes whose shared state belongs to the fixture, not to the engine. Start
// can therefore be called again in the middle of a test to act as a restart: the engine objects
// are new, while the folder, the backend's log and queued replies, and the sign-in session carry
// over.
class AccountSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder has to be set before Start, because the helper keeps its record there.
    engine::AppInfo::SetDataFolder(dir.string());
    engine::Settings::Open((dir / "prefs.json").string());
    Start();
  }
  void TearDown() override {
    // The handler is static and may hold this fixture's pointer, so it must not outlive the test.
    UserDataHelper::askConfirm = nullptr;
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::AppInfo::Reset();
  }
  // A fresh app start on the same data folder, the same backend and the same sign-in.
  void Start() {
    // Reset drops the earlier objects, so helper and facebook are stale until they are assigned
    // again below. Init comes last, once the backend and the sign-in component are both in place.
    engine::Engine::Reset();
    auto* root = engine::GameObject::Create("Services");
    root->AddComponent<game::MainThread>();
    root->AddComponent<game::LocalParserInitialize>(std::make_unique<FakeCloudBackend>(backend));
    helper = root->AddComponent<UserDataHelper>();
    facebook = engine::GameObject::Create("Facebook")
                   ->AddComponent<game::FacebookManager>(std::make_unique<FakeSocialSignIn>(signIn));
    helper->Init();
    Frames(10);  // an open session's automatic link has finished
  }
  void Frames(int n) {
    // Time moves only through these steps, 1/60 s each, so ten frames are a sixth of a second.
    for (int i = 0; i < n; ++i) engine::Engine::Step(1.0 / 60.0);
  }
  // The record the backend holds: a copy of this one with the given counter and device.
  Json Copy(int indexUpdate, const std::string& device, int diamond) const {
    // Starts from the current record, so fields not overwritten here equal the device's own. The
    // id is the one the fake sign-in reports.
    Json copy = helper->user_data->ToJson();
    copy["facebook_id"] = "alice";
    copy["index_update"] = indexUpdate;
    copy["device_sync_name"] = device;
    copy["diamond"] = diamond;
    return copy;
  }
  void Reply(const std::string& function, engine::CloudCallResult result) {
    // Replies are queued per function name and must be queued before the call that is to use them.
    backend->replies[function].push_back(std::move(result));
  }
  int SentCount(const std::string& function) const {
    int n = 0;
    // The comparison adds 1 or 0. The log is never emptied, so the count covers the whole test,
    // restarts included.
    for (const auto& s : backend->sent) n += s.function == function;
    return n;
  }
  std::optional<bool> LogIn() {
    // Stays empty if the callback has not run within the frames below, so a login that never
    // answers matches neither true nor false.
    std::optional<bool> result;
    helper->LogInWithFacebook([&](bool ok) { result = ok; });
    Frames(8);
    return result;
  }
  void AnswerConfirm(bool yes) {
    // Answers inside the call itself, with no frame between question and answer, and records the
    // question for the test to check.
    UserDataHelper::askConfirm = [this, yes](const std::string& title, const std::string& message,
                                             std::function<void(bool)> answer) {
      asked.push_back(title + "|" + message);
      answer(yes);
    };
  }

  // Must stay above dir, which refers to this folder's path, because members are initialised in
  // the order they are declared.
  testsupport::ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  std::shared_ptr<FakeCloudBackend::Shared> backend = std::make_shared<FakeCloudBackend::Shared>();
  std::shared_ptr<FakeSocialSignIn::Shared> signIn = std::make_shared<FakeSocialSignIn::Shared>();
  UserDataHelper* helper = nullptr;
  game::FacebookManager* facebook = nullptr;
  std::vector<std::string> asked;
};

TEST_F(AccountSyncTest, FirstLinkKeepsTheDeviceRecordAndCarriesTheToken) {
  helper->user_data->diamond = 77;
  // is_new says the backend had no copy for this account, so there is no conflict and the device's
  // 77 diamonds stay.
  Reply("Login", FakeCloudBackend::Ok({{"result_code", 0}, {"is_new", true}}));
  EXPECT_EQ(LogIn(), true);
  EXPECT_TRUE(helper->IsLogin());
  EXPECT_TRUE(helper->IsLinkConfirmed());
  EXPECT_EQ(helper->user_data->diamond, 77);
  EXPECT_EQ(helper->user_data->profile.email, "a@example.org");
  ASSERT_EQ(SentCount("Login"), 1);
  const Json& sent = backend->sent[0].parameters;
  EXPECT_EQ(sent["access_token"], "token-of-alice");
  // The record travels as JSON text inside the JSON parameters, so it needs a second parse. It
  // must already carry the account id when it is sent.
  EXPECT_EQ(Json::parse(sent["user_data_raw"].get<std::string>())["facebook_id"], "alice");
}

TEST_F(AccountSyncTest, ASecondDeviceAsksAndYesTakesTheCopyNoSignsOut) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    Start();
    // The Yes round ends signed in with the session open, so the next round has to be signed out
    // before it sets up its own record.
    helper->UnlinkFBAndParse();
    helper->user_data->diamond = 5;
    helper->user_data->index_update = 0;
    Reply("Login",
          FakeCloudBackend::Ok({{"result_code", 2}, {"is_new", false}, {"data", Copy(8, "other", 300)}}));
    AnswerConfirm(yes);
    // The list belongs to the fixture, so the question from the first round would otherwise be
    // counted in the second.
    asked.clear();
    EXPECT_EQ(LogIn(), yes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "NOTICE|You have a acount in server.Do you want got it!!");
    EXPECT_EQ(helper->IsLogin(), yes);
    EXPECT_EQ(helper->user_data->diamond, yes ? 300 : 5);
    if (yes) {
      // The copy's counter 8 is stored as 7. Updates go out one ahead of the local counter, so the
      // next one would carry 8 again.
      EXPECT_EQ(helper->user_data->index_update, 7);
    }
    // Answering No also closes the sign-in session; the device keeps its 5 diamonds and is not
    // linked.
    EXPECT_EQ(signIn->open, yes);
  }
}

TEST_F(AccountSyncTest, AClashWithNobodyToAskGivesUpNeitherCopy) {
  helper->user_data->diamond = 5;
  // askConfirm is unset here, so nobody can choose between the two copies and the login has to
  // fail.
  Reply("Login", FakeCloudBackend::Ok({{"result_code", 2}, {"data", Copy(8, "other", 300)}}));
  EXPECT_EQ(LogIn(), false);
  EXPECT_FALSE(helper->IsLogin());
  EXPECT_EQ(helper->user_data->diamond, 5);
  // A pause sends an update when linked. Here it must send none, or the device record would
  // replace the backend's copy that nobody agreed to give up.
  helper->OnApplicationPause(true);
  EXPECT_EQ(SentCount("UpdateUserData"), 0);
}

TEST_F(AccountSyncTest, TheSameDevicesNewerCopyIsTakenWithoutAsking) {
  helper->user_data->index_update = 7;
  const std::string device = helper->user_data->device_sync_name;
  ASSERT_FALSE(device.empty());
  // Counter 8 from this very device is what an update sent at local counter 7 leaves on the
  // backend, so it is no clash with another device. It is stored as 7 once more.
  Reply("Login", FakeCloudBackend::Ok({{"result_code", 2}, {"data", Copy(8, device, 120)}}));
  // The handler would say yes, but it also records the question, so an empty list proves that
  // nobody was asked.
  AnswerConfirm(true);
  EXPECT_EQ(LogIn(), true);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(helper->user_data->index_update, 7);
  EXPECT_EQ(helper->user_data->diamond, 120);
}

TEST_F(AccountSyncTest, AFailedLoginPutsTheSignInFieldsBackAndSendsNoUpdates) {
  struct Case {
    const char* name;
    engine::CloudCallResult reply;
  };
  // Three kinds of failure: the call itself fails, the body cannot be read, or a readable reply
  // lacks the record it needs. Result code 2 needs data, and so does an account that is not new.
  const Case cases[] = {
      {"no answer", FakeCloudBackend::NoAnswer()},
      {"401", FakeCloudBackend::Status(401)},
      {"403", FakeCloudBackend::Status(403)},
      {"429", FakeCloudBackend::Status(429)},
      {"500", FakeCloudBackend::Status(500)},
      {"not json", {true, 200, "<html>", ""}},
      {"wrong type", FakeCloudBackend::Ok({{"result_code", "2"}})},
      {"conflict without data", FakeCloudBackend::Ok({{"result_code", 2}})},
      {"known account without data", FakeCloudBackend::Ok({{"result_code", 0}, {"is_new", false}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    helper->UnlinkFBAndParse();
    helper->user_data->diamond = 33;
    Reply("Login", c.reply);
    EXPECT_EQ(LogIn(), false);
    EXPECT_FALSE(helper->IsLogin());
    // The login fills in the sign-in fields before the reply arrives, so a failure has to empty
    // them again without touching the diamonds.
    EXPECT_EQ(helper->user_data->profile.facebook_id, "");
    EXPECT_EQ(helper->user_data->diamond, 33);
    // The backend's log runs on through all the cases, so the check compares with the count just
    // before the pause, not with zero.
    const int updates = SentCount("UpdateUserData");
    const int counter = helper->user_data->index_update;
    helper->OnApplicationPause(true);
    EXPECT_EQ(SentCount("UpdateUserData"), updates);
    EXPECT_EQ(helper->user_data->index_update, counter);
  }
}

TEST_F(AccountSyncTest, PauseSavesThenSendsTheRecordOneAhead) {
  // A reply without result_code reads as code 0, which counts as success.
  Reply("Login", FakeCloudBackend::Ok({{"is_new", true}}));
  ASSERT_EQ(LogIn(), true);
  helper->user_data->index_update = 4;
  helper->OnApplicationPause(true);
  Frames(3);
  ASSERT_EQ(SentCount("UpdateUserData"), 1);
  const Json sent = Json::parse(backend->sent.back().parameters["user_data_raw"].get<std::string>());
  // The sent record carries 4 + 1 = 5, while the file written first, checked below, still holds 4.
  EXPECT_EQ(sent["index_update"], 5);
  std::stringstream saved;
  saved << std::ifstream(dir / UserDataHelper::PROFILE_KEY).rdbuf();
  EXPECT_NE(saved.str().find("\"index_update\":4"), std::string::npos);
}

TEST_F(AccountSyncTest, AnAutomaticLinkThatFailsKeepsTheFieldsButSendsNothing) {
  Reply("Login", FakeCloudBackend::Ok({{"is_new", true}}));
  ASSERT_EQ(LogIn(), true);
  // Writes the signed-in record to disk, which is what lets the restart find an open session.
  helper->SaveLocal();
  // Must be queued before Start, because Start steps frames itself and the automatic link can run
  // within them.
  Reply("Login", FakeCloudBackend::NoAnswer());
  Start();  // the open session links by itself once the record is loaded
  Frames(8);
  EXPECT_EQ(SentCount("Login"), 2);
  EXPECT_TRUE(helper->IsLogin());  // the fields it had before the link stay
  // Being logged in depends on the stored fields, being confirmed on a link that succeeded in this
  // run. Updates need the second, so the pause below sends nothing.
  EXPECT_FALSE(helper->IsLinkConfirmed());
  helper->OnApplicationPause(true);
  EXPECT_EQ(SentCount("UpdateUserData"), 0);
}

TEST_F(AccountSyncTest, DeletesReplaceTheRecordOnlineOfflineAndAppleOnly) {
  // Online: deleted and signed out.
  Reply("Login", FakeCloudBackend::Ok({{"is_new", true}}));
  ASSERT_EQ(LogIn(), true);
  helper->user_data->diamond = 99;
  bool done = false;
  // No reply is queued for DeleteAccount, and the fake then answers in a way that counts as
  // deleted.
  helper->DeleteDataOnParse([&] { done = true; });
  Frames(4);
  EXPECT_TRUE(done);
  EXPECT_FALSE(helper->IsLogin());
  // The 99 diamonds are gone: the record has been replaced by a new one, which starts with 10.
  EXPECT_EQ(helper->user_data->diamond, 10);
  EXPECT_FALSE(signIn->open);
  EXPECT_FALSE(helper->HasPendingAccountDelete());

  // Apple only: at once, no call.
  helper->user_data->profile.appleID = "apple-1";
  helper->user_data->profile.appleName = "Ann";
  const int deletes = SentCount("DeleteAccount");
  done = false;
  helper->DeleteDataOnParse([&] { done = true; });
  // No frame is stepped before this check, so the callback must run inside the call.
  EXPECT_TRUE(done);
  EXPECT_EQ(helper->user_data->profile.appleID, "");
  EXPECT_EQ(SentCount("DeleteAccount"), deletes);
}

TEST_F(AccountSyncTest, AFailedDeleteWaitsAndIsSentBeforeTheNextAutomaticLink) {
  Reply("Login", FakeCloudBackend::Ok({{"is_new", true}}));
  ASSERT_EQ(LogIn(), true);
  Reply("DeleteAccount", FakeCloudBackend::NoAnswer());
  bool done = false;
  helper->DeleteDataOnParse([&] { done = true; });
  Frames(4);
  // The callback runs and the local record is signed out even though the backend never answered.
  // What differs from a delete that succeeds is the pending mark and the sign-in session, which
  // stays open.
  EXPECT_TRUE(done);
  EXPECT_FALSE(helper->IsLogin());
  EXPECT_TRUE(helper->HasPendingAccountDelete());
  EXPECT_TRUE(signIn->open);

  Reply("DeleteAccount", FakeCloudBackend::Status(503));  // the first retry fails too
  Start();
  Frames(10);
  // The one login is the manual one at the top; the restart added none.
  EXPECT_EQ(SentCount("Login"), 1);  // no link while the delete waits
  EXPECT_TRUE(helper->HasPendingAccountDelete());
  // Steps past the retry delay with ten frames to spare. The queue is empty by now, so this retry
  // succeeds, clears the mark and closes the session.
  Frames(static_cast<int>(game::FacebookManager::kPendingDeleteRetrySeconds * 60) + 10);
  EXPECT_FALSE(helper->HasPendingAccountDelete());
  EXPECT_FALSE(signIn->open);
  EXPECT_EQ(SentCount("Login"), 1);
  // The helper was signed out long before this call, yet the delayed delete still has to name the
  // account.
  EXPECT_EQ(backend->sent.back().parameters["facebook_id"], "alice");
}

TEST_F(AccountSyncTest, UpdateWithoutALinkSendsNothing) {
  helper->UpdateData();
  Frames(2);
  EXPECT_TRUE(backend->sent.empty());
  // The counter must not move either, since no update went out.
  EXPECT_EQ(helper->user_data->index_update, 0);
}

TEST_F(AccountSyncTest, NoTokenReachesTheRecordTheSettingsOrTheSaveFile) {
  Reply("Login", FakeCloudBackend::Ok({{"is_new", true}}));
  ASSERT_EQ(LogIn(), true);
  // The pause and the settings save put both files on disk first, so the search below has real
  // contents to look through.
  helper->OnApplicationPause(true);
  engine::Settings::Save();
  EXPECT_EQ(helper->user_data->ToJson().dump().find(signIn->token), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::stringstream bytes;
    bytes << std::ifstream(entry.path()).rdbuf();
    EXPECT_EQ(bytes.str().find(signIn->token), std::string::npos) << entry.path();
  }
}

}  // namespace

namespace {

using game::LocalParserInitialize;

// Uses the account fixture unchanged, under a suite name of its own.
class LeaderboardCallsTest : public AccountSyncTest {};

TEST_F(LeaderboardCallsTest, OneGlobalFetchAtATimeAndAFailureClearsTheMark) {
  Reply("GetGlobalRanking", FakeCloudBackend::Status(500));
  int answers = 0;
  // A marker that is not null and is never dereferenced. It lets the test tell a callback that
  // passed null from one that never ran.
  const game::CloudLeaderboard* got = reinterpret_cast<const game::CloudLeaderboard*>(1);
  auto atc = [&](const game::CloudLeaderboard* board) {
    ++answers;
    got = board;
  };
  LocalParserInitialize::GetTopLeaderBoard(atc);
  // The second caller is dropped, not queued: its callback never runs, so answers ends at 1.
  LocalParserInitialize::GetTopLeaderBoard(atc);  // in flight: nothing
  Frames(3);
  EXPECT_EQ(SentCount("GetGlobalRanking"), 1);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(got, nullptr);
  // If the mark stayed after a failure, the next fetch below would be dropped as still in flight.
  EXPECT_TRUE(LocalParserInitialize::processingRequests.empty());

  Reply("GetGlobalRanking", FakeCloudBackend::Ok({{"index_me", 2}, {"data", {{{"facebook_id", "bob"}}}}}));
  int indexMe = 0;
  // The three outcomes stay apart: 2 is the reply, -9 a failed fetch, and 0 a callback that never
  // ran.
  LocalParserInitialize::GetTopLeaderBoard(
      [&](const game::CloudLeaderboard* board) { indexMe = board ? board->index_me : -9; });
  Frames(3);
  EXPECT_EQ(indexMe, 2);
  const Json& sent = backend->sent.back().parameters;
  EXPECT_EQ(sent["skip_index"], 0);
  EXPECT_EQ(sent["limit"], 100);
}

TEST_F(LeaderboardCallsTest, HiddenAccountsArePlaceholdersOnTheSongBoard) {
  // The set is static, so it is emptied again below before the checks, or later tests would hide
  // this account too.
  LocalParserInitialize::hiddenAccounts = {"tester"};
  Reply("GetEachSongRanking",
        FakeCloudBackend::Ok({{"data",
                               {{{"facebook_id", "tester"}, {"facebook_name", "QA"}, {"score", 9}},
                                {{"facebook_id", "bob"}, {"facebook_name", "Bob"}, {"score", 5}}}}}));
  std::vector<std::string> shown;
  LocalParserInitialize::GetTopEachSongLeaderBoard(49, [&](const game::CloudEachSongLeaderboard* board) {
    for (const auto& e : board->data) shown.push_back(e.facebook_id + " " + e.facebook_name);
  });
  Frames(3);
  LocalParserInitialize::hiddenAccounts.clear();
  // The hidden entry keeps its row under a neutral id and name, so the entries after it do not
  // move up.
  EXPECT_EQ(shown, (std::vector<std::string>{"00000000 Player", "bob Bob"}));
  EXPECT_EQ(backend->sent.back().parameters["song_id"], 49);
}

TEST_F(LeaderboardCallsTest, ABestScoreIsSentOnlyWhenSignedInAndAboveZero) {
  LocalParserInitialize::UpdateBestScore(49, 120);  // signed out
  Reply("Login", FakeCloudBackend::Ok({{"is_new", true}}));
  ASSERT_EQ(LogIn(), true);
  LocalParserInitialize::UpdateBestScore(49, 0);
  // Covers both calls above: the one made while signed out and the one with score 0.
  EXPECT_EQ(SentCount("SongScoreUpdate"), 0);
  helper->user_data->exp = 300;
  LocalParserInitialize::UpdateBestScore(49, 120);
  ASSERT_EQ(SentCount("SongScoreUpdate"), 1);
  const Json& sent = backend->sent.back().parameters;
  EXPECT_EQ(sent["song_id"], 49);
  // The profile is sent as JSON text, so this comparison also fixes the order of its keys.
  EXPECT_EQ(sent["profile"],
            R"({"exp":300,"facebook_id":"alice","facebook_name":"Alice","score":120,"isVip":0})");
  EXPECT_EQ(sent["access_token"], "token-of-alice");
}

}  // namespace
