#pragma once
// Reading numbers from table cells and version texts, the same way everywhere: white space around
// the number is allowed, so is a leading sign; "." is the decimal point whatever the locale.
#include <optional>
#include <string_view>

namespace game {

// A decimal 32-bit integer, or none (also when out of range).
std::optional<int> ParseInt32(std::string_view text);
// A finite decimal number ("1.5", "-2", "3e2"), or none.
std::optional<float> ParseFloat32(std::string_view text);
// The text without ASCII white space at both ends.
std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace game
