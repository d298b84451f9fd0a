#pragma once
// Letter case of UTF-8 text, one code point at a time by the simple Unicode mapping ("für" and
// "FÜR" are equal, "ß" stays "ß", accents are kept: "fur" is not "für"). Bytes that are not
// UTF-8 pass through unchanged.
#include <string>
#include <string_view>

namespace game {

class TextCase {
 public:
  // Text compared this way is equal when its upper-case forms are, and holds a part when its
  // upper-case form holds the part's (both are whole UTF-8 sequences, so a byte match starts and ends
  // on code point boundaries).
  static std::string Upper(std::string_view utf8);
};

}  // namespace game
