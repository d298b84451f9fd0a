/*
 * Logs the warning for a saved number that ReadCounter rejects, cutting long values: a text of 50
 * bytes shows its first 40 and three dots, one of exactly 40 shows whole.
 */
#include "platform/storage/JsonFields.h"

namespace engine::json_fields_detail {

void LogOutOfRange(std::string_view key, const std::string& value, long long min, unsigned long long max,
                   const std::string& fallback) {
  constexpr std::size_t kShown = 40;  // a damaged field may hold a whole document
  const std::string shown = value.size() > kShown ? value.substr(0, kShown) + "..." : value;
  Log::Warning(fmt::format("Saved value {} = {} is not a whole number in {}..{}; using {}", key, shown, min,
                           max, fallback));
}

}  // namespace engine::json_fields_detail
