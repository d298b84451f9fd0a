// The daily challenge board and the rate limits.
#include <gtest/gtest.h>

#include "platform/crypto/Sha256.h"
#include "server/service/ChallengeBoard.h"
#include "server/store/Migrations.h"
#include "tests/server/support/Game.h"

using server::Json;
using servertest::Game;

namespace {

// Milliseconds in one day, 24 * 3600 * 1000. The test clock counts milliseconds, so Now() % kDay
// is the time since midnight UTC.
constexpr std::int64_t kDay = 86'400'000;

Json Entry(const std::string& id, int score, const std::string& name = "Ann") {
  return Json{{"id", id}, {"name", name}, {"sub", "Let's play..."}, {"score", score}};
}

TEST(ChallengeBoard, KeepsEachDevicesBestOfTheDayUnderItsDigest) {
  Game game;
  // The clock starts 28'800'000 ms, or 8 hours, into a UTC day. Stepping back to midnight keeps
  // the small steps below within one day.
  game.Advance(-(game.Now() % kDay));  // midnight UTC
  server::ChallengeBoard board(game.store(), {49, 148, 31}, game.Clock());
  ASSERT_EQ(board.AddMe(Entry("device-1", 300).dump()).status, 200);
  // The steps of 1 ms give device-1 an earlier time than device-3. Both score 300, so time alone
  // decides their order in the list.
  game.Advance(1);
  ASSERT_EQ(board.AddMe(Entry("device-2", 500).dump()).status, 200);
  game.Advance(1);
  ASSERT_EQ(board.AddMe(Entry("device-3", 300).dump()).status, 200);
  // The entry is answered with 200 but changes nothing: the list still shows device-1 with "Ann"
  // and its place among the 300s.
  ASSERT_EQ(board.AddMe(Entry("device-1", 200, "Changed").dump()).status, 200);  // below its best

  const Json list = Json::parse(board.List().body);
  EXPECT_EQ(list["day"], board.Today());
  EXPECT_EQ(list["song"], board.TodaysSong());
  ASSERT_EQ(list["data"].size(), 3u);
  EXPECT_EQ(list["data"][0]["score"], 500);
  EXPECT_EQ(list["data"][1]["id"], engine::Sha256::HexDigest("device-1"));  // earlier of the two 300s
  EXPECT_EQ(list["data"][1]["name"], "Ann");
  EXPECT_EQ(list["data"][2]["id"], engine::Sha256::HexDigest("device-3"));
  // Other players can read the list, so it must carry digests only and no raw device id anywhere
  // in its text.
  EXPECT_EQ(board.List().body.find("device-"), std::string::npos);

  game.Advance(kDay);  // a new day: a new list, the next song
  const Json tomorrow = Json::parse(board.List().body);
  EXPECT_NE(tomorrow["day"], list["day"]);
  // Holds only because neighbouring ids in the song list differ; a list with one id would repeat
  // its song.
  EXPECT_NE(tomorrow["song"], list["song"]);
  EXPECT_TRUE(tomorrow["data"].empty());
}

TEST(ChallengeBoard, RefusesBadEntriesAndStoresNothing) {
  Game game;
  server::ChallengeBoard board(game.store(), {7}, game.Clock());
  const std::string before = game.store().Dump();
  // Entry takes an int, which cannot hold 2147483648, so that case swaps the 9 characters of
  // "score":0 in the finished text.
  const std::string cases[] = {
      Entry("", 5).dump(),
      Entry("d", -1).dump(),
      Entry("d", 0).dump().replace(Entry("d", 0).dump().find("\"score\":0"), 9, "\"score\":2147483648"),
      Entry("d", 5, std::string(65, 'n')).dump(),
      R"({"id": 5, "score": 1})",
      R"({"id": "d"})",
      "not json",
      "[]",
  };
  for (const std::string& data : cases) EXPECT_EQ(board.AddMe(data).status, 400) << data;
  EXPECT_EQ(game.store().Dump(), before);
  // The largest 32-bit score is accepted, one below the refused case above.
  EXPECT_EQ(board.AddMe(Entry("d", 2147483647).dump()).status, 200);
}

TEST(RateLimits, CountPerAccountAndAnswer429UntilTheWindowEnds) {
  // Three calls are allowed in each window of 60 seconds.
  Game game(server::RateLimit{3, 60});
  const std::string account = "111";
  auto update = [&](const std::string& who) {
    return game.Send("UpdateUserData", Game::Record(who, "a", 0));
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(update(account).status, 404);  // counted, though no copy yet
  const server::Reply refused = update(account);
  EXPECT_EQ(refused.status, 429);
  ASSERT_EQ(refused.headers.size(), 1u);
  EXPECT_EQ(refused.headers[0], (std::pair<std::string, std::string>{"Retry-After", "60"}));
  EXPECT_EQ(update("222").status, 404);  // another account has its own count
  game.Advance(59'000);
  EXPECT_EQ(update(account).status, 429);
  // At 59 s one second is left. The refused calls do not extend the window, as the call at 60 s is
  // counted afresh.
  EXPECT_EQ(update(account).headers[0].second, "1");
  game.Advance(1'000);
  EXPECT_EQ(update(account).status, 404);
  // Calls without an account count per address.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game.Call("GetGlobalRanking", Json::object()).status, 200);
  EXPECT_EQ(game.Call("GetGlobalRanking", Json::object()).status, 429);
}

TEST(Migrations, ReopeningADatabaseKeepsItsData) {
  const std::string url = servertest::TestBackend().FreshUrl();
  {
    auto store = server::OpenStore({url, false, 1});
    // The inner scope closes this store before the database is opened again.
    store->IdpSignIn("Ann", "123");
  }
  auto again = server::OpenStore({url, false, 1});
  // The id stored first wins over the "456" offered now.
  EXPECT_EQ(again->IdpSignIn("Ann", "456"), "123");
  EXPECT_EQ(servertest::TestBackend().QueryOne(url, "SELECT COUNT(*) FROM schema_migrations"),
            std::to_string(server::LatestSchemaVersion()));
}

}  // namespace
