#pragma once
// A dotted version of two to four numeric parts (major.minor[.build[.revision]]). Compared part by
// part; a missing part is lower than any present one, so 1.3 < 1.3.0.
#include <array>
#include <compare>
#include <optional>
#include <string_view>

namespace game {

struct AppVersion {
  std::array<int, 4> parts{-1, -1, -1, -1};  // -1: not given

  // None unless the text is 2 to 4 groups of digits (each within 32 bits) joined by single dots.
  static std::optional<AppVersion> Parse(std::string_view text);
  auto operator<=>(const AppVersion&) const = default;
};

}  // namespace game
