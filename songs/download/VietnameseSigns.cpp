#include "songs/download/VietnameseSigns.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace game {

namespace {

// Entry 0 holds the base letters; entry i (1..14) the accented forms of base letter i - 1.
constexpr std::array<std::u16string_view, 15> kSigns = {
    u"aAeEoOuUiIdDyY",
    u"áàạảãâấầậẩẫăắằặẳẵ",
    u"ÁÀẠẢÃÂẤẦẬẨẪĂẮẰẶẲẴ",
    u"éèẹẻẽêếềệểễ",
    u"ÉÈẸẺẼÊẾỀỆỂỄ",
    u"óòọỏõôốồộổỗơớờợởỡ",
    u"ÓÒỌỎÕÔỐỒỘỔỖƠỚỜỢỞỠ",
    u"úùụủũưứừựửữ",
    u"ÚÙỤỦŨƯỨỪỰỬỮ",
    u"íìịỉĩ",
    u"ÍÌỊỈĨ",
    u"đ",
    u"Đ",
    u"ýỳỵỷỹ",
    u"ÝỲỴỶỸ",
};

const std::unordered_map<char16_t, char>& FoldTable() {
  static const auto table = [] {
    std::unordered_map<char16_t, char> map;
    for (std::size_t i = 1; i < kSigns.size(); ++i)
      for (char16_t c : kSigns[i]) map[c] = static_cast<char>(kSigns[0][i - 1]);
    return map;
  }();
  return table;
}

// Length of the UTF-8 sequence starting at text[i] and its code point, or 0 when it is not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b >> 6) != 0x2) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  return len;
}

}  // namespace

std::string VietnameseSigns::Fold(std::string_view text) {
  const auto& table = FoldTable();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    std::size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) len = 1;  // not UTF-8: keep the byte
    if (len > 1 && cp <= 0xFFFF) {
      if (auto it = table.find(static_cast<char16_t>(cp)); it != table.end()) {
        out.push_back(it->second);
        i += len;
        continue;
      }
    }
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace game
