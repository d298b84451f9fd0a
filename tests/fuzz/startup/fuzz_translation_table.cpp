// Any table text through the translation-table reader and a lookup of every key it holds: every
// language has one text per key, and lookups give valid UTF-8, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/midi/Utf8.h"
#include "session/l10n/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::Localization::Reset();
  if (!game::Localization::Init(text, "Vietnamese", '\t')) return 0;
  for (const std::string& key : game::Localization::keys()) {
    const std::string_view found = game::Localization::Get(key, "default");
    if (engine::Utf8::ReplaceInvalid(found) != found) std::abort();
  }
  return 0;
}
