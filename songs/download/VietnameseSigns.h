#pragma once
// Folding of Vietnamese accented letters to their base letters (Đường -> Duong), for search texts.
#include <string>
#include <string_view>

namespace game {

class VietnameseSigns {
 public:
  // Folds every precomposed accented letter of the table; other characters (ë, decomposed accents,
  // bytes that are not UTF-8) are kept as they are.
  static std::string Fold(std::string_view text);
};

}  // namespace game
