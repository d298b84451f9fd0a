/*
 * Builds a one-colour PNG in memory without a compression library. SolidPng writes the signature,
 * then hands the header, the pixel rows and an empty end marker to Chunk, in the order the format
 * demands. StoredZlib wraps the rows in uncompressed blocks, which keeps the code short at the
 * price of size.
 */
#include "server/service/Png.h"

#include <array>

namespace server {
namespace {

// Runs from `from` to the end of the data, so a chunk can be summed in place. The table is built
// once, on the first call.
std::uint32_t Crc32(const std::string& data, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < data.size(); ++i)
    crc = table[(crc ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void Chunk(std::string& png, const char* type, const std::string& payload) {
  Put32(png, static_cast<std::uint32_t>(payload.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and payload but not
  // its length.
  const std::size_t start = png.size();
  png += type;
  png += payload;
  Put32(png, Crc32(png, start));
}

// The zlib stream of `raw` in stored (uncompressed) deflate blocks of at most 65535 bytes.
std::string StoredZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  std::size_t offset = 0;
  // The body runs once even for empty input, since the stream needs a block marked as last.
  do {
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    // Length, then its complement, both low byte first, unlike Put32. A length of 300 (0x012C)
    // gives 2C 01 D3 FE.
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(raw, offset, length);
    offset += length;
  } while (offset < raw.size());
  // Adler-32 of the raw bytes, without the block headers.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string SolidPng(std::uint32_t rgb, int side) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<std::uint32_t>(side));
  Put32(header, static_cast<std::uint32_t>(side));
  // The explicit length is needed: without it the text would end at its first zero byte.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  Chunk(png, "IHDR", header);
  std::string row(1, '\0');  // filter: none
  for (int x = 0; x < side; ++x) {
    row.push_back(static_cast<char>((rgb >> 16) & 0xFF));
    row.push_back(static_cast<char>((rgb >> 8) & 0xFF));
    row.push_back(static_cast<char>(rgb & 0xFF));
  }
  // Each row is 1 + 3 * side bytes, so a side of 2 gives 14 bytes in all.
  std::string raw;
  for (int y = 0; y < side; ++y) raw += row;
  Chunk(png, "IDAT", StoredZlib(raw));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace server
