/*
 * Parses dotted version text strictly, one part per turn of the loop, and rejects the whole text
 * at the first bad part.
 */
#include "data/config/AppVersion.h"

#include <charconv>

namespace game {

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
  AppVersion version;
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    // Refuses a fifth part and empty ones, as in "1..2" or "1.2.".
    if (count == version.parts.size() || part.empty()) return std::nullopt;
    // Needed because from_chars would accept a minus, and -1 marks a missing part.
    for (char c : part)
      if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    version.parts[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return version;
}

}  // namespace game
