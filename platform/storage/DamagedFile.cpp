#include "platform/storage/DamagedFile.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Renames without ever replacing a file already at `to` (an earlier damaged copy).
int RenameKeepingOthers(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: check first.
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string DamagedFile::MoveAside(const std::string& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".damaged-" + stamp;
  std::string target = base;
  int error = RenameKeepingOthers(path, target);
  // Two damaged files within one second keep both copies.
  for (int n = 2; error == EEXIST && n < 1000; ++n) {
    target = base + "-" + std::to_string(n);
    error = RenameKeepingOthers(path, target);
  }
  if (error != 0) {
    Log::Error("Cannot move the damaged file " + path + " aside: " + std::strerror(error));
    return {};
  }
  Log::Error("Moved the damaged file " + path + " to " + target);
  return target;
}

}  // namespace engine
