// A server killed (SIGKILL) at a seeded moment while 8 clients write loses no acknowledged write.
// The suite runs a few rounds; LANESONG_KILL_ROUNDS=20 runs the long form.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/crypto/Sha256.h"
#include "server/service/Reply.h"
#include "tests/server/support/Backend.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/support/ScratchFolder.h"

using server::Json;
using servertest::ServerProcess;

namespace {

// Runs a real server process, lets eight threads write to it over HTTP, kills it in mid-traffic
// and checks what a restarted server still has. Each thread owns one Writer and raises its numbers
// only after a 200 reply, so at the kill they are lower bounds for what the database must hold.
// Setup signs the writers in through a server that is stopped in the ordinary way. A round then
// goes start, write, SIGKILL, join, restart, verify on the same database and key file. The Writers
// carry over between rounds, so later rounds check earlier writes again.
constexpr const char* kKey = "kill-test-key";
constexpr int kWriters = 8;
constexpr int kMaxWritesPerRound = 600;  // per writer: a bound, the kill comes far sooner
constexpr int kSong = 12;

// Unset gives 3 rounds. atoi yields 0 for text that is no number, and the max lifts that and
// negative values to 1, so the loop is not skipped: "20" gives 20, "abc" gives 1.
int Rounds() {
  const char* rounds = std::getenv("LANESONG_KILL_ROUNDS");
  return rounds ? std::max(1, std::atoi(rounds)) : 3;
}

// Needs no lock: during a round only its own thread touches it, and the test reads it again after
// the join.
struct Writer {
  std::string account, token, device;
  // The highest values the server acknowledged.
  int index = 0, song_score = 0, best = 0, challenge = 0;
};

httplib::Headers AppHeaders() {
  return {{"X-Application-Id", "lanesong"}, {"X-Client-Key", kKey}};
}

// The star count cycles as 1 + index % 6 and so stays within 1 to 6: index 3 gives 4, index 5
// gives 6, index 6 gives 1 again.
Json Record(const Writer& w, int index, int score) {
  return Json{{"facebook_id", w.account},
              {"profile", {{"facebook_id", w.account}}},
              {"device_sync_name", w.device},
              {"index_update", index},
              {"exp", index},
              {"song_data", {{{"id", 1}, {"score", score}, {"star", 1 + index % 6}}}}};
}

// Writes until the server stops answering; returns the acknowledged count through `acknowledged`.
void Write(int port, Writer& w, std::atomic<int>& acknowledged) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  // A server silent for five seconds counts as stopped: the call yields no reply, ok stays false
  // and the loop ends.
  client.set_read_timeout(5, 0);
  for (int i = 0; i < kMaxWritesPerRound; ++i) {
    bool ok = false;
    const int next = w.index + 1;
    switch (i % 3) {
      case 0: {
        const Json params{{"user_data_raw", Record(w, next, next * 10).dump()}, {"access_token", w.token}};
        const auto reply =
            client.Post("/functions/UpdateUserData", AppHeaders(), params.dump(), "application/json");
        ok = reply && reply->status == 200;
        // The bounds move only after the 200. Index and score rise together: index 3 goes with
        // score 30.
        if (ok) w.index = next, w.song_score = next * 10;
        break;
      }
      case 1: {
        const Json profile{{"exp", 0},
                           {"facebook_id", w.account},
                           {"facebook_name", ""},
                           {"score", w.best + 1},
                           {"isVip", 0}};
        const Json params{{"song_id", kSong}, {"profile", profile.dump()}, {"access_token", w.token}};
        const auto reply =
            client.Post("/functions/SongScoreUpdate", AppHeaders(), params.dump(), "application/json");
        ok = reply && reply->status == 200;
        if (ok) ++w.best;
        break;
      }
      default: {
        const Json info{{"id", w.device}, {"name", "W"}, {"sub", "s"}, {"score", w.challenge + 1}};
        const auto reply = client.Post("/score/addme", httplib::Params{{"data", info.dump()}});
        ok = reply && reply->status == 200;
        if (ok) ++w.challenge;
        break;
      }
    }
    // The write in flight may have been stored although its reply was lost, so Verify asks for at
    // least the bound and not for equality.
    if (!ok) return;
    ++acknowledged;
  }
}

void Verify(int port, const std::vector<Writer>& writers, const std::string& url) {
  httplib::Client client("127.0.0.1", port);
  const Json list = Json::parse(client.Get("/score/challengelist")->body);
  for (const Writer& w : writers) {
    // The probe logs in with index 0 and score 0, so higher values in the reply come from the
    // database and not from this request.
    Writer probe = w;
    probe.device = "probe";
    const Json params{{"user_data_raw", Record(probe, 0, 0).dump()}, {"access_token", w.token}};
    const auto reply = client.Post("/functions/Login", AppHeaders(), params.dump(), "application/json");
    // A failed ASSERT leaves only Verify; the test body goes on to stop the restarted server.
    ASSERT_TRUE(reply && reply->status == 200);
    const Json copy = Json::parse(reply->body)["data"];
    EXPECT_EQ(copy.size(), 18u);
    EXPECT_GE(copy["index_update"].get<int>(), w.index) << w.account;
    // The totals are checked against the star and exp of the same copy, whichever write came last:
    // star 5 with exp 4 means 2 crowns, 3 stars and a ranking of 4 + 10000 * 2 = 20004.
    const int star = copy["song_data"][0]["star"];
    EXPECT_GE(copy["song_data"][0]["score"].get<int>(), w.song_score);
    EXPECT_EQ(copy["total_crown"], std::max(star - 3, 0));
    EXPECT_EQ(copy["total_star"], std::min(star, 3));
    EXPECT_EQ(copy["total_ranking"], copy["exp"].get<int>() + 10000 * std::max(star - 3, 0));

    const Json board = Json::parse(client
                                       .Post("/functions/GetEachSongRanking", AppHeaders(),
                                             Json{{"song_id", kSong}}.dump(), "application/json")
                                       ->body)["data"];
    const auto mine = std::find_if(board.begin(), board.end(),
                                   [&](const Json& e) { return e["facebook_id"] == w.account; });
    // A writer without an acknowledged score may have no row, so a missing one fails only when
    // best is above 0.
    if (w.best > 0) {
      ASSERT_NE(mine, board.end());
      EXPECT_GE((*mine)["score"].get<int>(), w.best);
    }
    // List entries carry the SHA-256 hex digest of the device name as their id, so the lookup
    // needs the digest.
    const std::string digest = engine::Sha256::HexDigest(w.device);
    const auto entry = std::find_if(list["data"].begin(), list["data"].end(),
                                    [&](const Json& e) { return e["id"] == digest; });
    if (w.challenge > 0) {
      ASSERT_NE(entry, list["data"].end());
      EXPECT_GE((*entry)["score"].get<int>(), w.challenge);
    }
  }
  if (url.rfind("sqlite:", 0) == 0) {
    EXPECT_EQ(servertest::TestBackend().QueryOne(url, "PRAGMA integrity_check"), "ok");
  }
}

TEST(KillTest, NoAcknowledgedWriteIsLost) {
  testsupport::ScratchFolder folder;
  std::filesystem::create_directories(folder.path());
  const std::string url = servertest::TestBackend().FreshUrl();
  const std::string key_file = servertest::TestBackend().KeyFile();
  const std::vector<std::string> flags{"--db", url,         "--key-file",   key_file, "--port",
                                       "0",    "--dev-idp", "--client-key", kKey};
  const std::string log = (folder.path() / "server.log").string();

  std::vector<Writer> writers(kWriters);
  {
    ServerProcess server(flags, log);
    const int port = server.Port();
    ASSERT_GT(port, 0) << server.Stderr();
    httplib::Client client("127.0.0.1", port);
    for (int i = 0; i < kWriters; ++i) {
      Writer& w = writers[i];
      const Json signin =
          Json::parse(client
                          .Post("/idp/signin", Json{{"account", "writer " + std::to_string(i)}}.dump(),
                                "application/json")
                          ->body);
      w.account = signin["id"];
      w.token = signin["access_token"];
      w.device = "device-" + std::to_string(i);
      const Json params{{"user_data_raw", Record(w, 0, 0).dump()}, {"access_token", w.token}};
      ASSERT_EQ(client.Post("/functions/Login", AppHeaders(), params.dump(), "application/json")->status,
                200);
    }
    ASSERT_EQ(server.Stop(), 0);
  }

  for (int round = 0; round < Rounds(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::mt19937 seeded(static_cast<unsigned>(round));
    // Seeding with the round number repeats the same threshold on each run, though thread timing
    // still decides which writes are in flight at the kill.
    const int kill_after = std::uniform_int_distribution<int>(20, 300)(seeded);
    ServerProcess server(flags, log);
    const int port = server.Port();
    ASSERT_GT(port, 0) << server.Stderr();
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> threads;
    for (Writer& w : writers) threads.emplace_back([&, port] { Write(port, w, acknowledged); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The deadline ends the wait if the writers stop early and the count can no longer reach the
    // threshold.
    while (acknowledged < kill_after && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    // The kill comes before the joins because it is what makes the writers return. EXPECT keeps
    // the test running on a mismatch; leaving here with unjoined threads would terminate the whole
    // program.
    EXPECT_EQ(server.Stop(SIGKILL), 128 + SIGKILL);
    for (std::thread& t : threads) t.join();

    ServerProcess restarted(flags, log);
    const int again = restarted.Port();
    ASSERT_GT(again, 0) << restarted.Stderr();
    Verify(again, writers, url);
    ASSERT_EQ(restarted.Stop(), 0);
  }
}

}  // namespace
