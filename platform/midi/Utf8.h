#pragma once
// UTF-8 checks for text that comes from outside (track names, note files).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  // Length of the character starting at text[pos]: a well-formed sequence, or else the longest
  // prefix of one (at least 1 byte), which counts as one invalid character.
  static std::size_t CharLength(std::string_view text, std::size_t pos, bool* valid = nullptr);
  // The text with every invalid character replaced by U+FFFD.
  static std::string ReplaceInvalid(std::string_view text);
};

}  // namespace engine
