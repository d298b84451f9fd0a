// The cloud functions against a real store (SQLite or PostgreSQL, by test program).
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <thread>

#include "server/service/PlayerRecord.h"
#include "tests/server/support/Game.h"

using server::Json;
using server::Reply;
using servertest::Game;

namespace {

constexpr const char* kAccount = "100200300400500";
// A second real account, so that a token can be good and still belong to someone else.
constexpr const char* kOther = "900800700600500";

Json WithSongs(Json record, const Json& songs) {
  record["song_data"] = songs;
  return record;
}

// ---------------------------------------------------------------------------------------------
// Authorisation: every account call, every kind of bad token; nothing is stored.

struct TokenCase {
  // Also the key that Token and the test compare to decide what to spoil, so a changed text must
  // be changed there too.
  const char* what;
  int status;
};

// Stores two accounts, then builds calls that are right except for the token or one of the
// headers.
class BadTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(game.Send("Login", Game::Record(kAccount, "device-a", 3)).status, 200);
    ASSERT_EQ(game.Send("Login", Game::Record(kOther, "device-b", 1)).status, 200);
  }
  std::optional<std::string> Token(const std::string& what) {
    const server::Identity me{kAccount, "Me"};
    if (what == "none") return std::nullopt;
    if (what == "malformed") return "not-a-token";
    // Signed with another key but otherwise right: same app id, same clock, same account. Only the
    // signature check can refuse it.
    if (what == "forged")
      return server::SignedTokens(engine::Bytes(32, 9), servertest::kAppId, game.Clock()).Issue(me).token;
    // Expired by the smallest step the clock has, which tests the edge of the time check.
    if (what == "expired") return game.tokens().IssueFor(me, servertest::kAppId, game.Now() - 1).token;
    // Still in date and signed by the server's own issuer, so the audience alone is wrong.
    if (what == "other audience") return game.tokens().IssueFor(me, "another-game", game.Now() + 60000).token;
    if (what == "another account's") return game.TokenFor(kOther);
    return game.TokenFor(kAccount);  // "wrong app id", "wrong client key": a good token, bad headers
  }
  // Builds parameters that would be accepted with a good token, so a refusal can be put down to
  // the token or headers and not to bad input.
  Json Params(const std::string& function, const std::optional<std::string>& token) {
    Json params;
    // Counter 4 follows the stored 3 from the same device, so the update rule would let this
    // record through.
    if (function == "Login" || function == "UpdateUserData")
      params["user_data_raw"] = Game::Record(kAccount, "device-a", 4).dump();
    if (function == "DeleteAccount") params["facebook_id"] = kAccount;
    if (function == "SongScoreUpdate") {
      params["song_id"] = 5;
      // The profile travels as JSON text inside the JSON call, hence the dump.
      params["profile"] =
          Json{{"exp", 1}, {"facebook_id", kAccount}, {"facebook_name", "Me"}, {"score", 900}, {"isVip", 0}}
              .dump();
    }
    // With no token the parameter is left out altogether instead of being sent empty.
    if (token) params["access_token"] = *token;
    return params;
  }
  Game game;
};

// Tries 4 functions with 8 faults each, 32 calls in all. The good calls at the end run
// DeleteAccount last, because an update after it would find no copy and get 404.
TEST_F(BadTokens, RefuseEveryAccountCallAndStoreNothing) {
  // 401 means the token itself does not hold; 403 means it is genuine but does not fit the account
  // or the headers sent.
  const TokenCase cases[] = {{"none", 401},         {"malformed", 401},       {"forged", 401},
                             {"expired", 401},      {"other audience", 401},  {"another account's", 403},
                             {"wrong app id", 403}, {"wrong client key", 403}};
  // Taken after both accounts are stored, so comparing dumps would also reveal a deletion or a
  // changed counter.
  const std::string before = game.store().Dump();
  for (const char* function : {"Login", "UpdateUserData", "DeleteAccount", "SongScoreUpdate"}) {
    for (const TokenCase& c : cases) {
      const std::string app = std::string(c.what) == "wrong app id" ? "other" : servertest::kAppId;
      const std::string key = std::string(c.what) == "wrong client key" ? "guess" : servertest::kClientKey;
      const Reply reply = game.Call(function, Params(function, Token(c.what)), app, key);
      EXPECT_EQ(reply.status, c.status) << function << " with " << c.what << " token: " << reply.body;
      EXPECT_TRUE(Game::Body(reply).contains("error")) << reply.body;
    }
  }
  EXPECT_EQ(game.store().Dump(), before);
  // The same calls with the right token do go through.
  for (const char* function : {"SongScoreUpdate", "UpdateUserData", "DeleteAccount"})
    EXPECT_EQ(game.Call(function, Params(function, Token("good"))).status, 200) << function;
}

// ---------------------------------------------------------------------------------------------
// The update rule: copy (s, ds), whether "Login" handed the copy to du, the update (u, du).

struct UpdateCase {
  const char* what;
  int copy_index;        // s; -1: no copy
  bool handout;          // "Login" from du handed it the current copy
  bool rewritten_since;  // ds wrote again after that hand-out
  const char* device;    // du ("a" is ds)
  int update_index;      // u
  int status;
};

// Each row builds its history with real calls, sends one update and checks the answer. The same
// device may send any counter from the stored one upwards, so a lost reply can be answered by
// sending again. Another device needs a hand-out of the current copy and must send exactly that
// copy's counter.
TEST(UpdateRule, StoresOnlyTheSameDeviceOrTheFirstUpdateAfterAHandOut) {
  const UpdateCase cases[] = {
      {"same device, same counter (re-sent)", 7, false, false, "a", 7, 200},
      {"same device, next counter", 7, false, false, "a", 8, 200},
      {"same device, skipped counters", 7, false, false, "a", 12, 200},
      {"same device, older counter", 7, false, false, "a", 6, 409},
      {"other device after its hand-out", 7, true, false, "b", 7, 200},
      {"other device without a hand-out", 7, false, false, "b", 7, 409},
      {"other device, counter ahead of the copy", 7, true, false, "b", 8, 409},
      {"other device, counter behind the copy", 7, true, false, "b", 6, 409},
      {"other device, copy rewritten since its hand-out", 7, true, true, "b", 8, 409},
      {"no copy", -1, false, false, "a", 1, 404},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each row, so no copy or hand-out carries over; the "no copy" row depends on
    // this.
    Game game;
    if (c.copy_index >= 0) {
      // The first login of an account stores its record, which gives the copy its counter and
      // makes "a" the writing device.
      ASSERT_EQ(game.Send("Login", Game::Record(kAccount, "a", c.copy_index)).status, 200);
    }
    if (c.handout) {
      // Result 2 confirms that b received the stored copy and that its own record with counter 0
      // was not taken.
      ASSERT_EQ(Game::Body(game.Send("Login", Game::Record(kAccount, "b", 0)))["result_code"], 2);
    }
    if (c.rewritten_since) {
      // Moves the copy from 7 to 8. In that row b then sends 8, which equals the copy's counter,
      // so the refusal comes from the outdated hand-out and not from the number.
      ASSERT_EQ(game.Send("UpdateUserData", Game::Record(kAccount, "a", c.copy_index + 1)).status, 200);
    }
    const std::string before = game.store().Dump();
    // The song score marks this record, so the final check can tell that its contents were stored
    // and not just its counter.
    const Json sent = WithSongs(Game::Record(kAccount, c.device, c.update_index),
                                Json::array({{{"id", 1}, {"score", 10}}}));
    const Reply reply = game.Send("UpdateUserData", sent);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    if (c.status == 409) {
      EXPECT_EQ(Game::Body(reply)["result_code"], 3);
    }
    if (c.status != 200) {
      // A refused update must leave the store exactly as it was, hand-outs included, or the device
      // could not go on as before.
      EXPECT_EQ(game.store().Dump(), before);
      continue;
    }
    // Reads the result back as a third device. A login on an account that has a copy returns that
    // copy, so c's empty record does no harm.
    const Json copy = Game::Body(game.Send("Login", Game::Record(kAccount, "c", 0)))["data"];
    EXPECT_EQ(copy["index_update"], c.update_index);
    EXPECT_EQ(copy["device_sync_name"], c.device);
    EXPECT_EQ(copy["song_data"][0]["score"], 10);
  }
}

TEST(UpdateRule, AConflictedDeviceStoresAfterItsNextLogin) {
  Game game;
  ASSERT_EQ(game.Send("Login", Game::Record(kAccount, "a", 7)).status, 200);
  ASSERT_EQ(game.Send("Login", Game::Record(kAccount, "b", 0)).status, 200);
  // This write makes b's hand-out of counter 7 outdated, which is why b is refused on the next
  // line.
  ASSERT_EQ(game.Send("UpdateUserData", Game::Record(kAccount, "a", 8)).status, 200);
  ASSERT_EQ(game.Send("UpdateUserData", Game::Record(kAccount, "b", 8)).status, 409);
  // The next "Login" shows b the newer copy; b takes it (Yes) and goes on from its counter.
  const Json login = Game::Body(game.Send("Login", Game::Record(kAccount, "b", 1)));
  EXPECT_EQ(login["result_code"], 2);
  EXPECT_EQ(login["data"]["index_update"], 8);
  EXPECT_EQ(game.Send("UpdateUserData", Game::Record(kAccount, "b", 8)).status, 200);
  // The copy now belongs to b, and a has not logged in since, so even the next higher counter is
  // refused. The rule works the same way for the device that wrote first.
  EXPECT_EQ(game.Send("UpdateUserData", Game::Record(kAccount, "a", 9)).status, 409);
}

// Both devices hold a hand-out of counter 3 and send 3 at the same time. Whichever is stored first
// rewrites the copy, which must cancel the other's hand-out; reading and writing in separate steps
// could let both through.
TEST(UpdateRule, OfTwoDevicesRacingAfterOneHandOutExactlyOneIsStored) {
  Game game;
  // A race rarely shows in a single try, so it is repeated, with a new account each round to start
  // from the same state.
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    const std::string account = std::to_string(500000 + round);
    ASSERT_EQ(game.Send("Login", Game::Record(account, "a", 3)).status, 200);
    ASSERT_EQ(game.Send("Login", Game::Record(account, "b", 0)).status, 200);
    ASSERT_EQ(game.Send("Login", Game::Record(account, "c", 0)).status, 200);
    // Each thread writes its own element and both are joined before the values are read, so no
    // lock is needed.
    int statuses[2] = {0, 0};
    std::thread b([&] { statuses[0] = game.Send("UpdateUserData", Game::Record(account, "b", 3)).status; });
    std::thread c([&] { statuses[1] = game.Send("UpdateUserData", Game::Record(account, "c", 3)).status; });
    b.join();
    c.join();
    // Adding the two comparisons counts the successes. Together with the next line this rules out
    // two winners, two losers and any other status.
    ASSERT_EQ((statuses[0] == 200) + (statuses[1] == 200), 1) << "round " << round;
    ASSERT_EQ((statuses[0] == 409) + (statuses[1] == 409), 1) << "round " << round;
  }
}

// ---------------------------------------------------------------------------------------------

TEST(Login, StoresTheFirstCopyAndHandsItOutAfterwards) {
  Game game;
  Json record = WithSongs(
      Game::Record(kAccount, "a", 2),
      Json::array({{{"id", 4}, {"score", 70}, {"star", 6}}, {{"id", 9}, {"score", 30}, {"star", 2}}}));
  record["exp"] = 1234;
  record["total_ranking"] = 5;  // the game's own figure is replaced
  // A field the server does not know; it must be dropped from the stored copy and not returned.
  record["mystery"] = true;
  const Json first = Game::Body(game.Send("Login", record));
  EXPECT_EQ(first["result_code"], 1);
  EXPECT_EQ(first["is_new"], true);
  EXPECT_EQ(first["extra"], "");
  EXPECT_EQ(first["server_time"], game.Now());
  EXPECT_FALSE(first["data"].contains("mystery"));
  // The server works this out itself: 1234 points plus 10000 for each of 3 crowns, 31234 in all.
  EXPECT_EQ(first["data"]["total_ranking"], 1234 + 10000 * 3);
  // Star values above 3 count as crowns: 6 gives 3 and 2 gives none.
  EXPECT_EQ(first["data"]["total_crown"], 3);
  // Each song adds at most 3 stars here, so 6 gives 3 and 2 gives 2, which makes 5.
  EXPECT_EQ(first["data"]["total_star"], 5);

  const Json second = Game::Body(game.Send("Login", Game::Record(kAccount, "b", 0)));
  EXPECT_EQ(second["result_code"], 2);
  EXPECT_EQ(second["is_new"], false);
  // The second device gets the first device's data in full; nothing from its own record is mixed
  // in.
  EXPECT_EQ(second["data"], first["data"]);
  // The first finishes show on the song boards even though the game never posted them.
  const Json board = Game::Body(game.Call("GetEachSongRanking", {{"song_id", 4}}));
  ASSERT_EQ(board["data"].size(), 1u);
  EXPECT_EQ(board["data"][0]["score"], 70);
  EXPECT_EQ(board["data"][0]["facebook_id"], kAccount);
}

TEST(DeleteAccount, RemovesCopyBestsAndHandOutsAndAnUpdateNeverBringsThemBack) {
  Game game;
  // A dump of the untouched store. Matching it after the deletion proves that nothing of the
  // account is left in any part the dump covers.
  const std::string empty = game.store().Dump();
  // The song result creates a best score next to the copy, and the login from b below adds a
  // hand-out, so there are three kinds of data to remove.
  ASSERT_EQ(
      game.Send("Login", WithSongs(Game::Record(kAccount, "a", 1), Json::array({{{"id", 2}, {"score", 5}}})))
          .status,
      200);
  ASSERT_EQ(game.Send("Login", Game::Record(kAccount, "b", 0)).status, 200);
  // The same token is used for both deletions, so a repeated call, for example after a lost reply,
  // still succeeds.
  const Json params{{"facebook_id", kAccount}, {"access_token", game.TokenFor(kAccount)}};
  EXPECT_EQ(game.Call("DeleteAccount", params).status, 200);
  EXPECT_EQ(game.store().Dump(), empty);
  EXPECT_EQ(game.Call("DeleteAccount", params).status, 200);  // nothing to delete
  // An update replaces a copy but does not create one. Without this rule a device that was still
  // running could bring a deleted account back.
  EXPECT_EQ(game.Send("UpdateUserData", Game::Record(kAccount, "a", 2)).status, 404);
  EXPECT_EQ(game.store().Dump(), empty);
}

// ---------------------------------------------------------------------------------------------
// Leaderboards.

TEST(GlobalRanking, OrdersByPointsThenIdClampsTheLimitAndCountsThoseAbove) {
  Game game;
  // Accounts 300 and 200 tie on 5 points and 300 is stored first, so the order 200 before 300 can
  // come only from the id.
  const std::pair<const char*, int> players[] = {{"300", 5}, {"100", 9}, {"200", 5}, {"400", 1}};
  for (const auto& [account, exp] : players) {
    Json record = Game::Record(account, "d", 0);
    // These records have no songs, so the points on the board are equal to exp.
    record["exp"] = exp;
    ASSERT_EQ(game.Send("Login", record).status, 200);
  }
  auto ids = [](const Json& reply) {
    std::string out;
    for (const Json& row : reply["data"]) out += row["facebook_id"].get<std::string>() + " ";
    return out;
  };
  const Json all =
      Game::Body(game.Call("GetGlobalRanking", {{"skip_index", 0}, {"limit", 100}, {"total_ranking", 5}}));
  EXPECT_EQ(ids(all), "100 200 300 400 ");
  // The place is 1 plus the number of players with strictly more points. Only the 9 is above 5;
  // the two at 5 do not push the caller down.
  EXPECT_EQ(all["index_me"], 2);  // one player above 5 points
  EXPECT_EQ(all["data"][0]["total_ranking"], 9);
  EXPECT_EQ(all["data"][0]["country"], "");

  // Zero and negative limits are raised to 1. A limit of 500 is accepted and returns the 4 players
  // there are.
  const std::pair<int, std::size_t> limits[] = {{0, 1}, {-5, 1}, {2, 2}, {500, 4}};
  for (const auto& [limit, rows] : limits)
    EXPECT_EQ(Game::Body(game.Call("GetGlobalRanking", {{"limit", limit}}))["data"].size(), rows) << limit;
  // Without the caller's own total there is nothing to compare, and -1 says so.
  EXPECT_EQ(Game::Body(game.Call("GetGlobalRanking", Json::object()))["index_me"], -1);
  EXPECT_EQ(Game::Body(game.Call("GetGlobalRanking", {{"total_ranking", 100}}))["index_me"], 1);
  // A number sent as text is refused, not converted.
  EXPECT_EQ(game.Call("GetGlobalRanking", {{"total_ranking", "5"}}).status, 400);
}

// Counted in the database on every call (0), and from the copy in memory the server keeps by
// default, which every write of this server to an account must make it read again.
class PlaceOnTheGlobalBoard : public ::testing::TestWithParam<std::int64_t> {};

TEST_P(PlaceOnTheGlobalBoard, CountsThoseAboveRightAsPlayersMoveAndLeave) {
  // The second argument is the age up to which a board in memory may be used; 0 makes every call
  // count in the database.
  Game game({}, GetParam());
  // A fixed seed, so a failing run can be repeated with the same players and points.
  std::mt19937 random(7);
  std::map<std::string, std::int64_t> points;  // what index_me must count, by account
  // The next counter for each account. It only goes up, so updates from the one device "d" always
  // pass the update rule.
  std::map<std::string, int> counters;
  auto send = [&](const std::string& account, const char* function) {
    const std::int64_t exp = std::uniform_int_distribution<std::int64_t>(0, 3000)(random);
    const int star = std::uniform_int_distribution<int>(0, 6)(random);
    Json record = WithSongs(Game::Record(account, "d", counters[account]++),
                            Json::array({{{"id", 1}, {"star", star}}}));
    record["exp"] = exp;
    ASSERT_EQ(game.Send(function, record).status, 200);
    // The same sum the server must arrive at: star 5 with exp 700 is 2 crowns and so 20700 points.
    // The expected value is replaced, because an update also replaces the old record.
    points[account] = exp + 10000 * std::max(star - 3, 0);
  };
  auto check = [&] {
    // The largest total is in a bucket whose end does not fit in 64 bits.
    constexpr std::int64_t kTotals[] = {0,     999,   1000,  1001,  2500,
                                        10000, 10999, 31000, 40000, std::numeric_limits<std::int64_t>::max()};
    // The totals sit on and beside the 1000-point edges, where a count by bucket could go wrong by
    // one. No player can pass 33000 (3000 plus 3 crowns), so 40000 must give place 1.
    for (std::int64_t mine : kTotals) {
      std::int64_t above = 0;
      // Strictly greater, so players level with the caller are not counted.
      for (const auto& [account, p] : points) above += p > mine;
      ASSERT_EQ(Game::Body(game.Call("GetGlobalRanking", {{"total_ranking", mine}}))["index_me"], 1 + above)
          << mine;
    }
  };
  for (int i = 0; i < 40; ++i) send("a" + std::to_string(i), "Login");
  check();
  // Updates go to the first 13 accounts, about three times each, so their totals move up and down
  // between checks while the other 27 stay put.
  for (int i = 0; i < 40; ++i) send("a" + std::to_string(i % 13), "UpdateUserData");
  check();
  // Deletes every third account, 14 of the 40, some that were updated and some that were not.
  for (int i = 0; i < 40; i += 3) {
    const std::string account = "a" + std::to_string(i);
    ASSERT_EQ(game.Call("DeleteAccount", {{"facebook_id", account}, {"access_token", game.TokenFor(account)}})
                  .status,
              200);
    points.erase(account);
  }
  check();
}

INSTANTIATE_TEST_SUITE_P(BoardAges, PlaceOnTheGlobalBoard, ::testing::Values(0, 1000),
                         [](const ::testing::TestParamInfo<std::int64_t>& info) {
                           // Gives the two runs readable names; a test name may hold only letters,
                           // digits and underscores, so no spaces are used.
                           return info.param == 0 ? std::string("CountedInTheDatabase")
                                                  : std::string("CountedFromMemory");
                         });

// Posts one score with that account's own token and returns the status, leaving it to the caller
// to decide which status is right.
int PostBest(Game& game, int song, const std::string& account, int score) {
  const Json profile{
      {"exp", 0}, {"facebook_id", account}, {"facebook_name", "P"}, {"score", score}, {"isVip", 0}};
  return game
      .Call("SongScoreUpdate",
            {{"song_id", song}, {"profile", profile.dump()}, {"access_token", game.TokenFor(account)}})
      .status;
}

// Returns the accounts in the order of the board, so a test can compare the whole ranking at once.
std::vector<std::string> SongBoard(Game& game, int song) {
  std::vector<std::string> accounts;
  const Json body = Game::Body(game.Call("GetEachSongRanking", {{"song_id", song}}));
  for (const Json& row : body["data"]) accounts.push_back(row["facebook_id"]);
  return accounts;
}

TEST(SongRanking, KeepsEachBestOrdersByScoreEarliestFirstAndStopsAt100) {
  Game game;
  auto post = [&](const std::string& account, int score) { return PostBest(game, 8, account, score); };
  ASSERT_EQ(post("1", 50), 200);
  // Time moves between posts so that accounts 1 and 3, level on 50, have different times and the
  // earlier one must come first.
  game.Advance(10);
  ASSERT_EQ(post("2", 80), 200);
  game.Advance(10);
  ASSERT_EQ(post("3", 50), 200);
  game.Advance(10);
  ASSERT_EQ(post("1", 40), 200);  // below the best: kept at 50, at its first time
  Json board = Game::Body(game.Call("GetEachSongRanking", {{"song_id", 8}}))["data"];
  ASSERT_EQ(board.size(), 3u);
  // Account 2 leads with 80, then 1 before 3 on equal scores. If the weaker post of 40 had renewed
  // account 1's time, 3 would stand ahead of it.
  EXPECT_EQ(board[0]["facebook_id"], "2");
  EXPECT_EQ(board[1]["facebook_id"], "1");
  EXPECT_EQ(board[1]["score"], 50);
  EXPECT_EQ(board[2]["facebook_id"], "3");
  // A negative score is refused as bad input, so account 4 does not appear among the scores.
  EXPECT_EQ(post("4", -1), 400);

  // The new scores run from 100 to 204. With the three players already there that makes 108,
  // enough to go over the limit of 100.
  for (int i = 0; i < 105; ++i) ASSERT_EQ(post("p" + std::to_string(i), 100 + i), 200);
  board = Game::Body(game.Call("GetEachSongRanking", {{"song_id", 8}}))["data"];
  EXPECT_EQ(board.size(), 100u);
  EXPECT_EQ(board[0]["score"], 204);
}

// Boards served from memory, as the server does by default: its own writes show at once, another
// server's on the same database once the copy is as old as allowed.
TEST(BoardsFromMemory, ShowThisServersWritesAtOnceAndAnothersWithinTheAge) {
  // Boards may be up to 1000 old here. The clock moves only through Advance, so the edge can be
  // tested exactly.
  Game game({}, 1000);
  ASSERT_EQ(PostBest(game, 8, "1", 50), 200);
  // This read puts the board into memory. Without it the next post would have no copy to make
  // outdated.
  EXPECT_EQ(SongBoard(game, 8), (std::vector<std::string>{"1"}));
  ASSERT_EQ(PostBest(game, 8, "2", 80), 200);
  EXPECT_EQ(SongBoard(game, 8), (std::vector<std::string>{"2", "1"}));

  // A second store on the same database stands in for another server. Its writes do not pass
  // through this game's server, which therefore cannot know that its copy is outdated.
  const auto other_server = server::OpenStore({game.url(), false, 2});
  other_server->RecordSongScore(8, {"3", "P", 0, 90}, game.Now());
  // The copy was read just before the foreign write, so at age 999 it is still served and account
  // 3 is missing. One step later, at 1000, it is read again.
  game.Advance(999);
  EXPECT_EQ(SongBoard(game, 8), (std::vector<std::string>{"2", "1"}));
  game.Advance(1);
  EXPECT_EQ(SongBoard(game, 8), (std::vector<std::string>{"3", "2", "1"}));

  // The global board and the caller's place on it: the same rule.
  Json record = Game::Record(kAccount, "a", 1);
  record["exp"] = 10;
  ASSERT_EQ(game.Send("Login", record).status, 200);
  auto global = [&](std::int64_t mine) {
    return Game::Body(game.Call("GetGlobalRanking", {{"total_ranking", mine}}));
  };
  Json board = global(0);
  // One player, with 10 points, stands above a total of 0, so the caller is second.
  EXPECT_EQ(board["index_me"], 2);
  EXPECT_EQ(board["data"][0]["facebook_id"], kAccount);
  // Nobody is above 1200 yet. The same question is asked again after the foreign write, when the
  // answer has to change.
  EXPECT_EQ(global(1200)["index_me"], 1);

  Json higher = Game::Record(kOther, "b", 1);
  higher["exp"] = 1500;  // the next 1000-point bucket
  // Writes straight to the other store, with the record brought into stored form first, since no
  // call handler does it here. The created flag confirms that this was the account's first copy.
  ASSERT_TRUE(other_server->Login(server::NormaliseRecord(higher, "record").copy, game.Now()).created);
  game.Advance(999);
  board = global(1200);
  // At age 999 the row list and the caller's place must both still be the old ones, so the two
  // never disagree about who is on the board.
  EXPECT_EQ(board["index_me"], 1);
  EXPECT_EQ(board["data"][0]["facebook_id"], kAccount);
  EXPECT_EQ(global(0)["index_me"], 2);
  game.Advance(1);
  board = global(1200);
  // 1500 is above 1200 although both lie in the same 1000-point bucket, so the count has to look
  // inside the bucket and not just add up the higher ones.
  EXPECT_EQ(board["index_me"], 2);
  EXPECT_EQ(board["data"][0]["facebook_id"], kOther);
  // Both players, with 10 and 1500 points, are above 0, which gives 1 + 2 = 3.
  EXPECT_EQ(global(0)["index_me"], 3);
}

// ---------------------------------------------------------------------------------------------
// Bad input: the parameter is named, nothing is stored.

TEST(BadInput, IsRefusedNamingTheParameter) {
  Game game;
  ASSERT_EQ(game.Send("Login", Game::Record(kAccount, "a", 1)).status, 200);
  const std::string before = game.store().Dump();
  auto record = [](const char* key, const Json& value) {
    // Counter 2 follows the stored 1 from the same device, so without the spoiled field this
    // update would be stored and the dump would change.
    Json r = Game::Record(kAccount, "a", 2);
    r[key] = value;
    return r;
  };
  const Json song = {{"id", 1}, {"score", 5}, {"star", 3}};
  // Takes a valid song and spoils one field, so the message has a single thing to name.
  auto with_song = [&](const char* key, const Json& value) {
    Json s = song;
    s[key] = value;
    return record("song_data", Json::array({s}));
  };
  const struct {
    const char* what;
    Json record;
    // The path of the bad value as it must appear in the message, with list positions counted from
    // 0. For a song sent twice it is the second entry, [1], that is named.
    const char* named;
  } cases[] = {
      {"a text over 64 characters", record("facebook_name", std::string(65, 'x')),
       "user_data_raw.facebook_name"},
      {"a number for a text", record("email", 5), "user_data_raw.email"},
      {"a negative count", record("diamond", -1), "user_data_raw.diamond"},
      {"a fraction", record("diamond", 1.5), "user_data_raw.diamond"},
      {"a count over 32 bits", record("total_tile", 4294967296LL), "user_data_raw.total_tile"},
      {"a star of 7", with_song("star", 7), "user_data_raw.song_data[0].star"},
      {"a negative star", with_song("star", -1), "user_data_raw.song_data[0].star"},
      {"a negative score", with_song("score", -5), "user_data_raw.song_data[0].score"},
      {"a song twice", record("song_data", Json::array({song, song})), "user_data_raw.song_data[1].id"},
      {"song_data not a list", record("song_data", Json::object()), "user_data_raw.song_data"},
      {"a profile that is a text", record("profile", "me"), "user_data_raw.profile"},
      {"a text in the id list", record("song_buy", Json::array({"7"})), "user_data_raw.song_buy[0]"},
  };
  for (const auto& c : cases) {
    const Reply reply = game.Send("UpdateUserData", c.record);
    EXPECT_EQ(reply.status, 400) << c.what;
    // Looks for the path anywhere in the message, so the wording around it can change freely.
    EXPECT_NE(Game::Body(reply)["message"].get<std::string>().find(c.named), std::string::npos)
        << c.what << ": " << reply.body;
  }
  const struct {
    const char* what;
    // Sent as raw text, because several of these could not be built as a JSON value.
    std::string body;
    int status;
  } bodies[] = {
      {"not JSON", "{", 400},
      {"not an object", "[1]", 400},
      {"no record", R"({"access_token": "x"})", 400},
      {"a record that is not text", R"({"user_data_raw": {}})", 400},
      {"a record that is not JSON", R"({"user_data_raw": "{"})", 400},
      {"bad UTF-8", "{\"user_data_raw\": \"\xff\xfe\"}", 400},
  };
  // These bodies carry no usable token and still get 400, not 401: the shape of the call is
  // checked before the token.
  for (const auto& c : bodies) EXPECT_EQ(game.CallRaw("UpdateUserData", c.body).status, c.status) << c.what;
  // An unknown function is reported as 404 even with a well-formed body.
  EXPECT_EQ(game.CallRaw("NoSuchFunction", "{}").status, 404);
  // One comparison at the end covers all the calls above, because every one of them should have
  // left the store alone.
  EXPECT_EQ(game.store().Dump(), before);
}

}  // namespace
