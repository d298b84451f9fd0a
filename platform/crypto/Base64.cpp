/*
 * Converts between bytes and Base64 text by passing 24 bits at a time through one integer: three
 * bytes on one side, four 6-bit characters on the other. Decoding uses a reverse table built at
 * compile time from the same alphabet that encoding uses.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> ValuesOfCharacters() {
  std::array<int, 256> values{};
  values.fill(kNotInAlphabet);
  // The cast keeps the index from being negative where char is signed; Decode does the same, so
  // any byte value can be looked up.
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  return values;
}
constexpr std::array<int, 256> kValues = ValuesOfCharacters();

}  // namespace

std::string Base64::Encode(const Bytes& data) {
  std::string out;
  out.reserve(4 * ((data.size() + 2) / 3));
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t left = data.size() - i;
    // Missing bytes count as zero bits: 4D 61 gives "TWE=", where the last two bits of "E" are
    // such filling and "=" marks the missing byte.
    const std::uint32_t group = (std::uint32_t{data[i]} << 16) |
                                (left > 1 ? std::uint32_t{data[i + 1]} << 8 : 0) |
                                (left > 2 ? std::uint32_t{data[i + 2]} : 0);
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 63];
    out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // At most two signs are taken as padding; any further "=" falls to the table, is not in the
  // alphabet and makes the decoding fail.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Padding stands for zero bits, and only at the end.
    const int value = i >= text.size() - padding ? 0 : kValues[static_cast<unsigned char>(text[i])];
    if (value == kNotInAlphabet) return std::nullopt;
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (i % 4 == 3) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
    }
  }
  // Each "=" has produced one zero byte too many: "TWE=" decodes to 4D 61 00 and is cut to 4D 61.
  // Empty text has no padding and gives empty bytes.
  out.resize(out.size() - padding);
  return out;
}

}  // namespace engine
