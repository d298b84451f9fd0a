// lanesong-tool import FILE...: imports MIDI files (or the MIDI files of folders) as the player's own
// songs into the data folder, and prints one line a file: what it made, or why it was refused.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/storage/AppInfo.h"
#include "songs/mysongs/MySongImporter.h"
#include "tools/lanesong-tool/command/ImportCommand.h"
#include "tools/lanesong-tool/command/ToolCommand.h"

namespace tool {
namespace {

int Run(const std::vector<std::string>& given) {
  std::vector<std::string> args = given, paths;
  CommonFlags common;
  std::string error, dataDir;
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
  if (files.empty())
    std::fprintf(stderr, "lanesong-tool import: no MIDI file in %s\n", paths.front().c_str());
  for (const std::string& file : files) {
    const game::MySongResult result = game::MySongImporter::ImportOne(folder, file, {});
    if (!result.song) {
      ++refused;
      std::printf("refused %s: %s\n", file.c_str(), result.error.c_str());
      continue;
    }
    std::printf("%s %s: song %d \"%s\", %s\n", result.storedBefore ? "kept" : "imported", file.c_str(),
                result.song->id, result.song->songName.value_or("").c_str(), result.summary.c_str());
  }
  std::fflush(stdout);
  return refused > 0 || files.empty() ? kExitFailed : kExitOk;
}

const ToolCommand command{"import", kImportUsage, kImportSummary, Run};

}  // namespace
}  // namespace tool
