// Any bytes as the saved player record: the reader gives a record or refuses the file as damaged,
// never a crash; every counter it gives is one the game can add to; and a record it gives is
// saved and read back unchanged. The data folder lives in /dev/shm so that each save is cheap.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/storage/FileHelper.h"
#include "data/storage/StorageError.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/DiskFile.h"
#include "player/UserDataHelper.h"
#include "player/UserDataModel.h"

namespace {

std::optional<game::UserDataModel> Load() {
  try {
    return game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(game::UserDataHelper::PROFILE_KEY,
                                                                      engine::file_limits::kPlayerRecord);
  } catch (const game::StorageError&) {
    return std::nullopt;
  }
}

bool Counted(const game::UserDataModel& r) {
  if (r.diamond < 0 || r.total_tile < 0 || r.exp < 0 || r.index_update < 0 || r.total_free_revive < 0 ||
      r.total_ranking < 0 || r.total_star < 0 || r.total_crown < 0)
    return false;
  for (const game::UserDataSong& s : r.song_data)
    if (s.id < 0 || s.score < 0 || s.star < 0 || s.total_tile < 0 || s.lastTimePlayed < 0) return false;
  for (const int id : r.song_buy)
    if (id < 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Removed again when the fuzzer exits.
  static const struct Folder {
    std::filesystem::path path =
        std::filesystem::path("/dev/shm") / ("lanesong-fuzz-record-" + std::to_string(::getpid()));
    Folder() {
      engine::Log::SetConsoleEnabled(false);
      std::filesystem::create_directories(path);
      engine::AppInfo::SetDataFolder(path.string());
    }
    ~Folder() { std::filesystem::remove_all(path); }
  } scratch;
  const std::filesystem::path file = scratch.path / game::UserDataHelper::PROFILE_KEY;
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  const std::optional<game::UserDataModel> record = Load();
  if (!record) return 0;
  if (!Counted(*record)) __builtin_trap();
  game::FileHelper::SaveObjectToLocal(*record, game::UserDataHelper::PROFILE_KEY);
  const std::optional<game::UserDataModel> again = Load();
  if (!again || again->ToJson() != record->ToJson()) __builtin_trap();
  (void)record->TranslateEXPToLevel();
  (void)record->GetTotalRanking();
  (void)record->GetTotalSongPlayed();
  return 0;
}
