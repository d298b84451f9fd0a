#pragma once
// Dotted version texts ("1.10.2") compared component by component; numeric components compare as
// numbers (9 < 10), others as text; letter case is ignored.
#include <string_view>

namespace game {

class SAExtension {
 public:
  // -1, 0 or 1: first below, equal to or above second. With equal shared components the version
  // with more components is the greater (1.2 < 1.2.0).
  static int CompareVersionStrings(std::string_view first, std::string_view second);
  static bool IsGreaterThanOrSame(std::string_view version, std::string_view other) {
    return CompareVersionStrings(version, other) >= 0;
  }
};

}  // namespace game
