// lanesong-tool catalogue FILE: reads a tab-separated song catalogue the way the game does and
// prints the songs as a JSON array of their JSON form.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/records/SongDataModel.h"
#include "data/tables/XReader.h"
#include "platform/storage/DiskFile.h"
#include "tools/lanesong-tool/command/ToolCommand.h"

namespace tool {
namespace {

int RunCatalogue(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: lanesong-tool catalogue FILE\n", stderr);
    return kExitUsage;
  }
  engine::FileReadResult read = engine::DiskFile::Read(args[0], engine::file_limits::kCatalogue);
  if (!read.bytes) {
    std::fprintf(stderr, "lanesong-tool catalogue: %s\n", read.error.c_str());
    return kExitUsage;
  }
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  if (auto songs = game::XReader::Load<game::SongDataModel>(*read.bytes, '\t')) {
    for (game::SongDataModel& song : *songs) {
      song.OnAfterSerialize();
      out.push_back(song.ToJson());
    }
  }
  // A cell that is not UTF-8 is printed with replacement characters rather than failing the dump.
  std::puts(out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
  return kExitOk;
}

const ToolCommand kCatalogue("catalogue", "catalogue FILE", "read a song catalogue, print its songs as JSON",
                             RunCatalogue);

}  // namespace
}  // namespace tool
