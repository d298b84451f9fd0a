// The server tests on SQLite: each database a new file below the build's tmp folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "tests/server/support/Backend.h"

namespace servertest {
namespace {

// Keeps its files in a folder named after the process id, so test programs running side by side do
// not touch each other's databases.
class SqliteBackend final : public Backend {
 public:
  SqliteBackend()
      : folder_(std::filesystem::path(LANESONG_BINARY_DIR) / "tmp" /
                ("server-sqlite-" + std::to_string(getpid()))) {
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~SqliteBackend() override { std::filesystem::remove_all(folder_); }
  const char* Name() const override { return "SQLite"; }
  // Only makes up an address. The counter is shared with KeyFile, so numbers may skip: db1, key2,
  // db3.
  std::string FreshUrl() override {
    return "sqlite:" + (folder_ / ("db" + std::to_string(++count_))).string();
  }
  std::string QueryOne(const std::string& url, const std::string& sql) override {
    sqlite3* db = nullptr;
    std::string value;
    // Drops the 7 characters of "sqlite:" to get the path.
    if (sqlite3_open(url.substr(7).c_str(), &db) == SQLITE_OK) {
      // Waits up to 5 s if a store under test holds a lock.
      sqlite3_busy_timeout(db, 5000);
      sqlite3_exec(
          db, sql.c_str(),
          [](void* out, int, char** columns, char**) {
            *static_cast<std::string*>(out) = columns[0] ? columns[0] : "";
            // A nonzero result makes sqlite3_exec stop, so later rows cannot overwrite the value.
            return 1;  // the first row is enough
          },
          &value, nullptr);
    }
    sqlite3_close(db);
    return value;
  }
  std::string KeyFile() override { return (folder_ / ("key" + std::to_string(++count_))).string(); }

 private:
  std::filesystem::path folder_;
  std::atomic<int> count_{0};
};

}  // namespace

Backend& TestBackend() {
  static SqliteBackend backend;
  return backend;
}

}  // namespace servertest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
