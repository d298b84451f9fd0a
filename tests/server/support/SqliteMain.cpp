// The server tests on SQLite: each database a new file below the build's tmp folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "tests/server/support/Backend.h"

namespace servertest {
namespace {

class SqliteBackend final : public Backend {
 public:
  SqliteBackend()
      : folder_(std::filesystem::path(LANESONG_BINARY_DIR) / "tmp" /
                ("server-sqlite-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~SqliteBackend() override { std::filesystem::remove_all(folder_); }
  const char* Name() const override { return "SQLite"; }
  std::string FreshUrl() override {
    return "sqlite:" + (folder_ / ("db" + std::to_string(++count_))).string();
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
