/*
 * Splits UTF-8 text into sequences: CharLength measures and checks the one at a position, and
 * ReplaceInvalid advances by that length, copying valid sequences and writing U+FFFD for each
 * broken one.
 */
#include "platform/midi/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

bool InRange(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

}  // namespace

// pos must be below text.size(), as the lead byte is read unchecked; valid may be null.
std::size_t Utf8::CharLength(std::string_view text, std::size_t pos, bool* valid) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  // The ranges of well-formed sequences: the second byte's range depends on the lead byte so that
  // overlong forms, surrogates and code points above U+10FFFF are refused.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) {
    length = 1;
  } else if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (lead == 0xE0) {
    length = 3, low = 0xA0;
  } else if (InRange(lead, 0xE1, 0xEC) || InRange(lead, 0xEE, 0xEF)) {
    length = 3;
  } else if (lead == 0xED) {
    length = 3, high = 0x9F;
  } else if (lead == 0xF0) {
    length = 4, low = 0x90;
  } else if (InRange(lead, 0xF1, 0xF3)) {
    length = 4;
  } else if (lead == 0xF4) {
    length = 4, high = 0x8F;
  }
  // No lead byte matched (80-C1 or F5-FF); returning 1 keeps a caller's loop moving.
  if (length == 0) {
    if (valid) *valid = false;
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const bool inText = pos + i < text.size();
    if (!inText ||
        !InRange(static_cast<unsigned char>(text[pos + i]), i == 1 ? low : 0x80, i == 1 ? high : 0xBF)) {
      if (valid) *valid = false;
      // Only the well-formed prefix is consumed, so the offending byte is read again as a lead: E2
      // 82 41 returns 2, and the 41 survives as "A".
      return i;
    }
  }
  if (valid) *valid = true;
  return length;
}

std::string Utf8::ReplaceInvalid(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    bool valid = false;
    const std::size_t length = CharLength(text, pos, &valid);
    if (valid)
      out.append(text.substr(pos, length));
    else
      out.append("\xEF\xBF\xBD");
    pos += length;
  }
  return out;
}

}  // namespace engine
