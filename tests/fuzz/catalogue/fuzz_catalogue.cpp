// Any text read as a catalogue: the reader must not crash, and every song it gives must survive
// OnAfterSerialize and a round trip through its JSON form.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "data/records/SongDataModel.h"
#include "data/tables/XReader.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto songs = game::XReader::Load<game::SongDataModel>(text, '\t');
  if (!songs) return 0;
  for (game::SongDataModel& song : *songs) {
    song.OnAfterSerialize();
    const std::string dumped = song.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const game::SongDataModel back = game::SongDataModel::FromJson(nlohmann::ordered_json::parse(dumped));
    if (back.id != song.id || back.location.size() != song.location.size()) __builtin_trap();
  }
  return 0;
}
