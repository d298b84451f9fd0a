// Any text through the JSON reader and the counter reads over what it accepts: a value or a
// message, never a crash, and whatever is accepted can be written out again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/storage/JsonFields.h"
#include "platform/storage/JsonText.h"

namespace {

template <class Json>
void Walk(std::string_view text) {
  engine::JsonParse<Json> parsed = engine::ParseJson<Json>(text);
  if (!parsed) {
    if (parsed.error.empty()) __builtin_trap();  // a refusal always says why
    return;
  }
  (void)parsed.value->dump();
  if (!parsed.value->is_object()) return;
  for (const auto& item : parsed.value->items()) {
    (void)engine::ReadCounter<int>(*parsed.value, item.key(), 0, 0);
    (void)engine::ReadCounter<std::int64_t>(*parsed.value, item.key(), -1);
    (void)engine::ReadCounter<std::uint64_t>(*parsed.value, item.key(), 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Walk<nlohmann::json>(text);
  Walk<nlohmann::ordered_json>(text);
  return 0;
}
