/*
 * Renames an unreadable file to a free name built from the UTC time. If the name is taken, it
 * tries the endings "-2", "-3" and so on until one is free.
 */
#include "data/storage/DamagedFile.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace game {

std::string DamagedFile::MoveAside(const std::string& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string target = path + ".damaged-" + stamp;
  std::error_code error;
  // Two damaged files within one second keep both copies.
  for (int n = 2; std::filesystem::exists(target, error); ++n)
    target = path + ".damaged-" + stamp + "-" + std::to_string(n);
  // The target is in the same folder, so the file is renamed rather than copied. The error_code
  // form reports a failure here instead of throwing.
  std::filesystem::rename(path, target, error);
  if (error) {
    engine::Log::Error("Cannot move the damaged file " + path + " aside: " + error.message());
    return {};
  }
  engine::Log::Error("Moved the damaged file " + path + " to " + target);
  return target;
}

}  // namespace game
