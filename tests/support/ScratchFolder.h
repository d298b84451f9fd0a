#pragma once

// A folder path of the running test's own (named after the test and the process, so parallel test
// runs never share one): nothing stands there when the test starts, and all is removed when it ends.
// The folder itself is not created, so a test can see what the code under test creates.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

class ScratchFolder {
 public:
  ScratchFolder()
      : path_(std::filesystem::path(LANESONG_BINARY_DIR) / "tmp" /
              (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
