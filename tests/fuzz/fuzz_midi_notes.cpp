// Any bytes through the MIDI reader, the converter and every tile rule: a message or a result,
// never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gameplay/notes/TileSequenceBuilder.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::span<const std::uint8_t> bytes(data, size);
  for (bool isMidiSound : {true, false}) {
    game::TileSequenceBuilder builder;
    builder.OnInitMidiFile(bytes, 48, isMidiSound, ".mid");
  }
  return 0;
}
