// The leaderboard screens against a backend whose replies the test hands out, frames stepped by
// hand: what each row shows, the toggles, failures, and a second visit while a fetch is out.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/SongDataModel.h"
#include "data/storage/MainThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/CloudBackendClient.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/FacebookManager.h"
#include "player/LocalParserInitialize.h"
#include "screens/leaderboard/ItemLeaderboard.h"
#include "screens/leaderboard/LeaderboardController.h"
#include "screens/leaderboard/LeaderboardEachSongController.h"
#include "screens/leaderboard/LeaderboardLayout.h"
#include "screens/leaderboard/LeaderboardScrollView.h"
#include "tests/support/CleanEngineTest.h"
#include "tests/support/FakeOnline.h"

using Json = nlohmann::ordered_json;

namespace {

// Keeps every call until the test answers it.
class HeldBackend : public engine::CloudBackendClient {
 public:
  // One recorded call. An empty `done` marks a call that has been answered.
  struct Held {
    std::string function;
    Json parameters;
    Done done;
  };
  // The list is shared with the fixture, because the client itself is handed over to
  // LocalParserInitialize and the test keeps no other way to reach it.
  explicit HeldBackend(std::shared_ptr<std::vector<Held>> calls) : calls_(std::move(calls)) {}
  // Only records the call. The screen goes on waiting until the test passes a result to the stored
  // callback.
  void Call(const std::string& function, const Json& parameters, Done done) override {
    calls_->push_back({function, parameters, std::move(done)});
  }

 private:
  std::shared_ptr<std::vector<Held>> calls_;
};

// What one row displays, as text, so that a whole list can be compared at once. A medal of 0 means
// none, as for rank 4.
struct Row {
  std::string rank;
  std::string name;
  std::string value;  // the crowns or the score shown, empty when neither is
  int medal;
  std::string level;
  bool operator==(const Row&) const = default;
};

// Makes a failed comparison print readable rows.
std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << r.rank << " " << r.name << " [" << r.value << "] medal " << r.medal << " " << r.level;
}

// Replies come only when a test calls Answer, so it can look at a screen before, between and after
// them.
class LeaderboardScreensTest : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<game::MainThread>();
    services->AddComponent<game::LocalParserInitialize>(std::make_unique<HeldBackend>(calls));
    signIn->open = true;
    // The friends list that the sign-in returns: two names with neither crowns nor experience.
    signIn->profile = R"({"data":[{"id":"7","name":"Fay"},{"id":"8","name":"Gus"}]})";
    engine::GameObject::Create("Facebook")
        ->AddComponent<game::FacebookManager>(std::make_unique<testsupport::FakeSocialSignIn>(signIn));
    Step(2);
  }
  void TearDown() override {
    engine::Engine::Reset();  // the rows' routines go before the program's statics
    // This list is static and survives the engine reset. An entry left by an unanswered call would
    // make the next test's fetch look as if it were already out.
    game::LocalParserInitialize::processingRequests.clear();
  }

  // Counts answered and unanswered calls alike, so it tells how often a screen has asked in total.
  int Sent(const std::string& function) const {
    int n = 0;
    for (const auto& c : *calls) n += c.function == function;
    return n;
  }
  // Answers the oldest unanswered call of `function`.
  void Answer(const std::string& function, const engine::CloudCallResult& result) {
    for (auto& c : *calls)
      if (c.function == function && c.done) {
        // The callback is moved out and the entry marked answered before it runs. The callback may
        // send another call, which can make the vector grow and leave `c` dangling, so nothing
        // touches `c` afterwards and the loop is left at once.
        auto done = std::move(c.done);
        c.done = nullptr;
        done(result);
        Step(2);
        return;
      }
    ADD_FAILURE() << "no call of " << function << " to answer";
  }
  game::LeaderboardController* OpenBoard() {
    game::LeaderboardLayout::BuildLeaderboard();
    Step(2);
    return game::LeaderboardController::Shown();
  }
  // Finds the screen by name because the layout call returns nothing used here. The song is set
  // before the first frame is stepped, so the request that goes out carries its id.
  game::LeaderboardEachSongController* OpenSongBoard(const game::SongDataModel& song) {
    game::LeaderboardLayout::BuildLeaderboardEachSong();
    auto* screen =
        engine::GameObject::Find("LeaderboardEachSong")->GetComponent<game::LeaderboardEachSongController>();
    screen->SetData(song);
    Step(2);
    return screen;
  }
  // Reads the live cells into a map keyed by row index, which puts them in screen order whatever
  // order the list keeps its cells in. Every cell must be an ItemLeaderboard, as the cast does not
  // check.
  static std::vector<Row> Rows(game::LeaderboardScrollView* list) {
    std::map<int, Row> byIndex;
    for (engine::RecyclingListCell* cell : list->scroller->activeCells()) {
      auto* item = static_cast<game::ItemLeaderboard*>(cell);
      // Stays empty when both texts are hidden, as on the friends list; when both are visible the
      // score wins.
      std::string value;
      if (item->crown->gameObject()->activeSelf()) value = item->crown->text();
      if (item->score->gameObject()->activeSelf()) value = item->score->text();
      byIndex[item->m_index] = {item->index->text(), item->userName->text(), value,
                                item->visualStateMedal->currentState(), item->level->text()};
    }
    std::vector<Row> rows;
    rows.reserve(byIndex.size());
    for (auto& [index, row] : byIndex) rows.push_back(row);
    return rows;
  }
  static bool Shown(engine::Component* c) { return c->gameObject()->activeSelf(); }
  static bool Shown(engine::GameObject* o) { return o->activeSelf(); }

  std::shared_ptr<std::vector<HeldBackend::Held>> calls = std::make_shared<std::vector<HeldBackend::Held>>();
  std::shared_ptr<testsupport::FakeSocialSignIn::Shared> signIn =
      std::make_shared<testsupport::FakeSocialSignIn::Shared>();
};

// One player as the global ranking reply describes it, with an id made from the name.
Json Player(const std::string& name, int crowns, std::int64_t exp) {
  return {{"facebook_id", "id-" + name}, {"facebook_name", name}, {"total_crown", crowns}, {"exp", exp}};
}

TEST_F(LeaderboardScreensTest, TheGlobalBoardIsSortedByCrownsWithRanksMedalsAndLevels) {
  signIn->open = false;  // no friends reply to hide the loading indicator first
  game::LeaderboardController* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(Shown(board->loading));
  EXPECT_FALSE(Shown(board->globalList));
  // The reply is deliberately unsorted: crowns 3, 10, 7, 1 must come out as 10, 7, 3, 1. Ranks and
  // medals follow the sorted order, and experience 0, 140 and 420 shows as levels 1, 2 and 3. The
  // player's own rank is shown as sent, 5, though only four rows came.
  Answer("GetGlobalRanking",
         testsupport::FakeCloudBackend::Ok(
             {{"index_me", 5},
              {"data",
               {Player("Ann", 3, 0), Player("Ben", 10, 420), Player("Cid", 7, 140), Player("Dee", 1, 0)}}}));
  EXPECT_FALSE(Shown(board->loading));
  EXPECT_TRUE(Shown(board->globalList));
  EXPECT_EQ(board->indexMeText->text(), "5");
  EXPECT_EQ(Rows(board->globalList), (std::vector<Row>{{"1", "Ben", "10", 1, "Lv.3"},
                                                       {"2", "Cid", "7", 2, "Lv.2"},
                                                       {"3", "Ann", "3", 3, "Lv.1"},
                                                       {"4", "Dee", "1", 0, "Lv.1"}}));
}

// Turning one toggle on has to turn the other off and swap the visible list. The friends reply has
// no crowns or experience, hence the empty value and level 0, while ranks and medals still follow
// its order.
TEST_F(LeaderboardScreensTest, TheTogglesShowOneListAtATimeAndFriendsShowLevelZeroAndNoCrowns) {
  game::LeaderboardController* board = OpenBoard();
  Answer("GetGlobalRanking", testsupport::FakeCloudBackend::Ok({{"data", {Player("Ann", 3, 0)}}}));
  Step(2);  // the friends reply comes from the sign-in a frame after it was asked
  board->friendBtn->SetIsOn(true);
  EXPECT_FALSE(board->globalBtn->isOn());
  EXPECT_TRUE(Shown(board->friendList));
  EXPECT_FALSE(Shown(board->globalList));
  // The friends list has only just become visible and needs a frame before its cells can be read.
  Step(1);
  EXPECT_EQ(Rows(board->friendList),
            (std::vector<Row>{{"1", "Fay", "", 1, "Lv.0"}, {"2", "Gus", "", 2, "Lv.0"}}));
  board->globalBtn->SetIsOn(true);
  EXPECT_FALSE(Shown(board->friendList));
  EXPECT_TRUE(Shown(board->globalList));
}

TEST_F(LeaderboardScreensTest, AFailedGlobalReplyKeepsTheLoadingIndicatorAndTheNextVisitFetchesAgain) {
  // Four ways to fail: no reply, an error status, a success status whose body is not JSON, and
  // valid JSON with text where a number belongs. The last two get past a check of the status
  // alone.
  const std::pair<const char*, engine::CloudCallResult> failures[] = {
      {"no answer", testsupport::FakeCloudBackend::NoAnswer()},
      {"500", testsupport::FakeCloudBackend::Status(500)},
      {"not JSON", {true, 200, "<html>", ""}},
      {"a wrong type", testsupport::FakeCloudBackend::Ok({{"index_me", "first"}})},
  };
  signIn->open = false;
  int visits = 0;
  for (const auto& [why, failure] : failures) {
    game::LeaderboardController* board = OpenBoard();
    ++visits;
    // One more call per visit shows that the previous failure also cleared the mark of a fetch in
    // progress. If it stayed set, the next visit would send nothing and wait for good.
    EXPECT_EQ(Sent("GetGlobalRanking"), visits) << why;
    Answer("GetGlobalRanking", failure);
    EXPECT_TRUE(Shown(board->loading)) << why;
    EXPECT_FALSE(Shown(board->globalList)) << why;
    // The old board has to be gone before the next round, so that OpenBoard gets the new one back.
    engine::GameObject::Destroy(board->gameObject());
    Step(1);
  }
}

// The first board is destroyed with its call unanswered. The second must join that fetch instead
// of sending its own, and the reply has to reach the board now on screen, not the one that asked.
TEST_F(LeaderboardScreensTest, ASecondVisitWhileTheFetchIsOutSendsNoSecondCallAndGetsTheReply) {
  engine::GameObject::Destroy(OpenBoard()->gameObject());
  Step(1);
  game::LeaderboardController* second = OpenBoard();
  EXPECT_EQ(Sent("GetGlobalRanking"), 1);
  Answer("GetGlobalRanking", testsupport::FakeCloudBackend::Ok({{"data", {Player("Ann", 3, 0)}}}));
  EXPECT_TRUE(Shown(second->globalList));
  EXPECT_EQ(Rows(second->globalList).size(), 1u);
}

// Unlike the global board, this one does not sort: a score of 5 stays above 90 because it came
// first, and the medals go by position, not by score.
TEST_F(LeaderboardScreensTest, ASongBoardKeepsTheReplysOrderAndShowsScores) {
  game::LeaderboardEachSongController* board =
      OpenSongBoard(game::SongDataModel(49, "Fur Elise", "", "", 0, "", "", ""));
  ASSERT_EQ(Sent("GetEachSongRanking"), 1);
  // The id is sent as a number, not as text.
  EXPECT_EQ(calls->back().parameters["song_id"], 49);
  EXPECT_EQ(board->songNameTxt->text(), "Fur Elise");
  // The list stays hidden until a reply has filled it.
  EXPECT_FALSE(Shown(board->list));
  Answer("GetEachSongRanking",
         testsupport::FakeCloudBackend::Ok({{"data",
                                             {{{"facebook_name", "Low"}, {"score", 5}, {"exp", 0}},
                                              {{"facebook_name", "High"}, {"score", 90}, {"exp", 420}}}}}));
  EXPECT_FALSE(Shown(board->loading));
  EXPECT_EQ(Rows(board->list),
            (std::vector<Row>{{"1", "Low", "5", 1, "Lv.1"}, {"2", "High", "90", 2, "Lv.3"}}));
}

// An error status is treated as on the global board: the indicator stays and no empty list is
// shown.
TEST_F(LeaderboardScreensTest, AFailedSongReplyKeepsTheLoadingIndicator) {
  game::LeaderboardEachSongController* board =
      OpenSongBoard(game::SongDataModel(49, "Fur Elise", "", "", 0, "", "", ""));
  Answer("GetEachSongRanking", testsupport::FakeCloudBackend::Status(429));
  EXPECT_TRUE(Shown(board->loading));
  EXPECT_FALSE(Shown(board->list));
}

}  // namespace
