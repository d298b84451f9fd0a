/*
 * Upper-cases UTF-8 text. Upper walks the string one sequence at a time, decodes each valid one to
 * a code point, maps it and encodes it again, and copies invalid bytes as they are. The case table
 * comes from a locale that is opened on first need and then kept.
 */
#include "screens/discover/TextCase.h"

#include <locale.h>
#include <wctype.h>

#include "platform/core/Log.h"
#include "platform/midi/Utf8.h"

namespace game {
namespace {

// The C library's Unicode case table, whatever the process locale is; none (ASCII only, logged)
// on a system without the C.UTF-8 locale.
locale_t UnicodeLocale() {
  // A static local, so the locale is opened, and a failure logged, only once.
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!l) engine::Log::Warning("Search: no C.UTF-8 locale; letter case is ignored for A-Z only");
    return l;
  }();
  return locale;
}

// The code point of a well-formed sequence of `length` bytes at `i`.
char32_t Decode(std::string_view s, std::size_t i, std::size_t length) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // The mask strips the length bits from the lead byte. For C3 BC (ü) it leaves 0xC3 & 0x1F = 3,
  // and the loop then makes (3 << 6) | 0x3C = 0xFC.
  char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k)
    value = (value << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return value;
}

// Picks the shortest form that holds the code point: 0xDC (Ü) is below 0x800, so it becomes C3 9C.
void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t UpperOf(char32_t c) {
  // ASCII is mapped by hand, so A-Z matching works even without the locale.
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
  const locale_t locale = UnicodeLocale();
  return locale ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale)) : c;
}

}  // namespace

std::string TextCase::Upper(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    bool valid = false;
    const std::size_t length = engine::Utf8::CharLength(utf8, i, &valid);
    if (valid)
      Encode(UpperOf(Decode(utf8, i, length)), out);
    else
      out.append(utf8.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace game
