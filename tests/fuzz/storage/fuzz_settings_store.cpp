// Any bytes as prefs.json: the store opens (keeping a damaged file aside), answers every getter,
// and saves again, never crashing. The files live in /dev/shm so that each save's flush is cheap.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  // Removed again when the fuzzer exits.
  static const struct Folder {
    std::filesystem::path path =
        std::filesystem::path("/dev/shm") / ("lanesong-fuzz-settings-" + std::to_string(::getpid()));
    ~Folder() { std::filesystem::remove_all(path); }
  } scratch;
  const std::filesystem::path& folder = scratch.path;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "prefs.json").string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::Settings::Open(path);
  for (const char* key :
       {"first_time_tutorial", "install_day", "song_start_count", "LASTSONGPLAYED", "volume", ""}) {
    (void)engine::Settings::GetInt(key, 1);
    (void)engine::Settings::GetFloat(key, 1.0f);
    (void)engine::Settings::GetString(key, "x");
    (void)engine::Settings::HasKey(key);
  }
  engine::Settings::SetInt("song_start_count", engine::Settings::GetInt("song_start_count") / 2 + 1);
  if (!engine::Settings::Save()) __builtin_trap();  // the folder is writable: a save must work
  engine::Settings::Close();
  return 0;
}
