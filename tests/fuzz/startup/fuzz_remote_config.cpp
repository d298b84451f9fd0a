// Any configuration text through the record reader and the ASCII copy kept as the cache: a record
// or a reason, never a crash; a text that reads also reads the same from its ASCII copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/config/RemoteConfigReader.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::RemoteConfigRead read = game::ReadRemoteConfig(text);
  if (!read.config) return 0;
  const std::string ascii = game::JsonAsAscii(text);
  for (unsigned char c : ascii)
    if (c >= 0x80) std::abort();
  const game::RemoteConfigRead again = game::ReadRemoteConfig(ascii);
  if (!again.config || again.config->maxContinueCount != read.config->maxContinueCount ||
      again.config->localizeUrl != read.config->localizeUrl)
    std::abort();
  return 0;
}
