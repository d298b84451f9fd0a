// Any text as a catalogue: the reader must not crash, every song it gives must survive
// OnAfterSerialize, and the first few a round trip through their JSON form. Every row is read by
// the same code, and a round trip costs about 80 µs under the sanitizers, so making it for every
// row held a fuzzed text of a thousand line breaks (a thousand empty rows) at 75 ms: 13 runs a
// second instead of thousands.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "data/records/SongDataModel.h"
#include "data/tables/XReader.h"
#include "platform/core/Log.h"

namespace {

constexpr std::size_t kRoundTrips = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto songs = game::XReader::Load<game::SongDataModel>(text, '\t');
  if (!songs) return 0;
  for (std::size_t i = 0; i < songs->size(); ++i) {
    game::SongDataModel& song = (*songs)[i];
    song.OnAfterSerialize();
    if (i >= kRoundTrips) continue;
    const std::string dumped = song.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const game::SongDataModel back = game::SongDataModel::FromJson(nlohmann::ordered_json::parse(dumped));
    if (back.id != song.id || back.location.size() != song.location.size()) __builtin_trap();
  }
  return 0;
}
