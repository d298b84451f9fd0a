/*
 * Installs a zip as a sample pack folder by unpacking it under a private staging name and renaming
 * the result into place. Install checks the id first because it becomes part of both paths, then
 * extracts, then looks for a numbered mp3 directly in the staging folder, and only then renames.
 * Failures are logged and reported as false.
 */
#include "songs/samples/SamplePackFolder.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace game {
namespace {

// "60.mp3": a note number and ".mp3".
bool IsRootSample(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (name.size() <= 4 || name.substr(name.size() - 4) != ".mp3") return false;
  // Stops before the four characters of ".mp3": for "60.mp3" it checks indexes 0 and 1.
  for (std::size_t i = 0; i + 4 < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

bool HoldsRootSample(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && IsRootSample(entry.path())) return true;
  return false;
}

}  // namespace

bool SamplePackFolder::IsValidId(const std::string& id) {
  // The explicit length 3 keeps the NUL in the set; without it the string would end before it.
  return !id.empty() && id != "." && id != ".." &&
         id.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool SamplePackFolder::Install(std::span<const std::uint8_t> zip, const std::string& dataFolder,
                               const std::string& id, const UnpackLimits& limits) {
  if (!IsValidId(id)) {
    engine::Log::Error("Not a sample pack id: \"" + id + "\"");
    return false;
  }
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path samples = std::filesystem::path(dataFolder) / SAMPLE_PATH_NAME;
  const std::filesystem::path target = samples / id;
  // The process id and the counter keep simultaneous installs of one id apart. Staging sits beside
  // the target so that the rename stays within one folder.
  const std::filesystem::path staging =
      samples / (".staging-" + id + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::error_code ec;
  std::filesystem::remove_all(staging, ec);
  std::filesystem::create_directories(staging, ec);
  if (ec) {
    engine::Log::Error("Cannot make " + staging.string() + ": " + ec.message());
    return false;
  }
  bool installed = zipit::ExtractZipFileAndSave(zip, std::nullopt, staging.string(), limits);
  if (installed && !HoldsRootSample(staging)) {
    engine::Log::Error("Sample pack " + id + " holds no sample at its root (21.mp3 ... 108.mp3)");
    installed = false;
  }
  if (installed) {
    std::filesystem::rename(staging, target, ec);
    std::error_code exists;
    // Renaming onto a folder that already has files fails, as when another install finished first;
    // that pack then counts as success. The second error code preserves `ec` for the message
    // below.
    if (ec && std::filesystem::is_directory(target, exists)) {
      engine::Log::Info("Sample pack " + id + " was placed meanwhile; keeping that one");
      installed = true;
    } else if (ec) {
      engine::Log::Error("Cannot place sample pack " + id + ": " + ec.message());
      installed = false;
    }
  }
  if (!installed) std::filesystem::remove_all(staging, ec);
  return installed;
}

}  // namespace game
