#pragma once
// Cutting a table cell or a version text at a separator, the same way everywhere.
#include <string_view>
#include <vector>

namespace game {

// Every piece between separators, empty ones kept: "a,,b" at ',' is {"a", "", "b"}, "" is {""}.
// The pieces view `text`, so they live as long as it does.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

}  // namespace game
