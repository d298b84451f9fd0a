// Any text as a replay file: the reader gives a replay or a message, never a crash; a replay it
// gives is written back to a text that reads as the same replay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gameplay/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const game::ReplayRead read =
      game::ReplayFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.replay) {
    if (read.error.empty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  const std::string text = read.replay->ToText();
  const game::ReplayRead again = game::ReplayFile::Parse(text);
  if (!again.replay || again.replay->ToText() != text) __builtin_trap();
  return 0;
}
