// lanesong-tool import FILE...: imports MIDI files (or the MIDI files of folders) as the player's own
// songs into the data folder, and prints one line a file: what it made, or why it was refused.
// With --track N the tiles come from the file's track N; a song stored already has its tiles made
// again from it, and its best (made on the old tiles) is cleared from the player record.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "data/storage/FileHelper.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/DiskFile.h"
#include "player/UserDataHelper.h"
#include "player/UserDataModel.h"
#include "songs/mysongs/MySongIds.h"
#include "songs/mysongs/MySongImporter.h"
#include "tools/lanesong-tool/command/ImportCommand.h"
#include "tools/lanesong-tool/command/ToolCommand.h"

namespace tool {
namespace {

// The player record in the data folder without song `id`'s best; false with the reason printed.
bool ClearBest(std::int32_t id) {
  try {
    std::optional<game::UserDataModel> record = game::FileHelper::LoadObjectFromLocal<game::UserDataModel>(
        game::UserDataHelper::PROFILE_KEY, engine::file_limits::kPlayerRecord);
    if (!record ||
        std::erase_if(record->song_data, [id](const game::UserDataSong& s) { return s.id == id; }) == 0)
      return true;
    game::FileHelper::SaveObjectToLocal(*record, game::UserDataHelper::PROFILE_KEY);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lanesong-tool import: the best of song %d cannot be cleared: %s\n", id, e.what());
    return false;
  }
}

// Each track of `file`, as a player chooses among them, marking the one its tiles come from (a
// stored song's own, else the one an import takes).
void PrintTracks(const game::MySongFolder& folder, const std::string& file) {
  const engine::FileReadResult read = engine::DiskFile::Read(file, engine::file_limits::kNoteFile);
  if (!read.bytes) return;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(read.bytes->data()),
                                            read.bytes->size());
  const game::TileTrackList list = game::MySongImport::TileTracks(bytes);
  const std::int32_t id = game::MySongIds::FromContent(bytes);
  const bool stored = folder.Holds(id);
  const std::size_t current = stored ? game::MySongImporter::ChoicesOf(folder, id).current : list.best;
  for (const game::TileTrackOption& option : list.options) {
    const std::string name = option.name.empty() ? "track " + std::to_string(option.number) : option.name;
    const char* mark = option.number != current ? "" : stored ? ", the tiles now" : ", chosen by default";
    if (option.unplayable == game::NoTilesBecause::Playable)
      std::printf("  track %zu \"%s\": %zu notes, %zu tiles, %s (at most %.1f tiles/s)%s\n", option.number,
                  name.c_str(), option.notes, option.tiles, option.level.c_str(), option.fastestRate, mark);
    else
      std::printf("  track %zu \"%s\": %zu notes, no tiles: %s\n", option.number, name.c_str(), option.notes,
                  game::MySongImport::Why(option.unplayable).c_str());
  }
}

int Run(const std::vector<std::string>& given) {
  std::vector<std::string> args = given, paths;
  CommonFlags common;
  std::string error, dataDir;
  game::MySongImport::Options options;
  if (!TakeCommonFlags(args, common, error)) {
    std::fprintf(stderr, "lanesong-tool import: %s\n", error.c_str());
    return kExitUsage;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::fprintf(stderr, "lanesong-tool import: --data-dir needs a folder\n");
        return kExitUsage;
      }
      dataDir = args[++i];
    } else if (args[i] == "--track") {
      const std::string number = i + 1 < args.size() ? args[++i] : "";
      const auto [end, bad] =
          std::from_chars(number.data(), number.data() + number.size(), options.tileTrack);
      if (bad != std::errc() || end != number.data() + number.size() || options.tileTrack == 0) {
        std::fprintf(stderr, "lanesong-tool import: --track needs a track's number (1, 2, ...), not \"%s\"\n",
                     number.c_str());
        return kExitUsage;
      }
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.empty()) {
    std::fprintf(stderr, "Usage: lanesong-tool %s\n", kImportUsage);
    return kExitUsage;
  }
  engine::AppInfo::SetDataFolder(dataDir);
  const game::MySongFolder folder(engine::AppInfo::DataFolder());
  folder.RemoveStaleStaging();
  int refused = 0;
  const std::vector<std::string> files = game::MySongImporter::MidiFilesIn(paths);
  if (options.tileTrack != 0 && files.size() > 1) {
    std::fprintf(stderr, "lanesong-tool import: --track chooses the tiles of one file, not of %zu\n",
                 files.size());
    return kExitUsage;
  }
  for (const std::string& file : files) {
    const game::MySongResult result = game::MySongImporter::ImportOne(folder, file, options);
    if (!result.song) {
      ++refused;
      std::printf("refused %s: %s\n", file.c_str(), result.error.c_str());
      if (options.tileTrack != 0) PrintTracks(folder, file);
      continue;
    }
    const char* what = result.recharted ? "retiled" : result.storedBefore ? "kept" : "imported";
    std::printf("%s %s: song %d \"%s\", %s\n", what, file.c_str(), result.song->id,
                result.song->songName.value_or("").c_str(), result.summary.c_str());
    if (result.recharted && !ClearBest(result.song->id)) ++refused;
  }
  std::fflush(stdout);
  return refused > 0 ? kExitFailed : kExitOk;
}

const ToolCommand command{"import", kImportUsage, kImportSummary, Run};

}  // namespace
}  // namespace tool
