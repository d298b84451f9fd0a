// Any reply body through the challenge list reader: a list or none, never a crash; every entry
// read goes out again as the entry the game would send.
#include <cstddef>
#include <cstdint>
#include <string>

#include "session/online/ChallengeModels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<game::ChallengeData> list = game::ReadChallengeData(text);
  if (!list) return 0;
  for (const game::ChallengeItemModel& entry : list->data)
    (void)game::ClientInfo{entry.id, entry.name, entry.sub, entry.score}.ToJson().dump(
        -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return 0;
}
