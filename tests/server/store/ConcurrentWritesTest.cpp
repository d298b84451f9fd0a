// Writes from many threads at once, as the request threads make them.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/store/Database.h"
#include "server/store/Migrations.h"
#include "tests/server/support/Backend.h"

namespace {

std::unique_ptr<server::Database> FreshDatabase() {
  const std::string url = servertest::TestBackend().FreshUrl();
  auto database = url.rfind("sqlite:", 0) == 0 ? server::OpenSqlite({url.substr(7), false, 2})
                                               : server::OpenPostgres({url, 8});
  server::Migrate(*database);
  return database;
}

// Each write inserts its row, then every third one fails on its own and every third one on a
// broken key: only the rest may be stored, and each failure reaches only its own caller.
TEST(ConcurrentWrites, EachIsStoredWholeOrNotAtAllAndOnlyItsCallerHearsOfAFailure) {
  const auto database = FreshDatabase();
  constexpr int kThreads = 16, kWrites = 30;
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i) {
        try {
          database->Write([&](server::SqlSession& session) {
            session.Execute(
                "INSERT INTO song_bests (song, account, score, achieved, name, exp) VALUES ($1, $2, $3, 0, "
                "'w', 0)",
                {std::int64_t{t}, "a" + std::to_string(i), std::int64_t{i}});
            if (i % 3 == 0) throw std::runtime_error("refused by the caller");
            if (i % 3 == 1)  // the same key again
              session.Execute(
                  "INSERT INTO song_bests (song, account, score, achieved, name, exp) VALUES ($1, $2, 0, 0, "
                  "'w', 0)",
                  {std::int64_t{t}, "a" + std::to_string(i)});
          });
        } catch (const std::exception&) {
          ++failures[t];
        }
      }
    });
  for (std::thread& thread : threads) thread.join();

  std::set<std::pair<std::int64_t, std::string>> stored, expected;
  database->Read([&](server::SqlSession& session) {
    for (const server::SqlRow& row : session.Query("SELECT song, account FROM song_bests", {}))
      stored.emplace(row.Int(0), row.Text(1));
  });
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], 2 * kWrites / 3) << "thread " << t;
    for (int i = 2; i < kWrites; i += 3) expected.emplace(t, "a" + std::to_string(i));
  }
  EXPECT_EQ(stored, expected);
}

}  // namespace
