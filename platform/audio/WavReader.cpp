/*
 * Walks the chunks of a WAVE file and turns the first data chunk into interleaved float samples.
 * The format chunk must come first, as its sample format, width and channel count decide how the
 * data bytes are read. Values are assembled byte by byte as little-endian. A failure returns a
 * fresh result carrying only a message, so no half-read channel count or rate gets out.
 */
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Integers are scaled by their negative full scale, so results lie in [-1, 1); floats pass through
// unscaled. 8-bit samples are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
float SampleAt(const std::uint8_t* p, std::uint16_t format, int bits) {
  if (format == kFormatFloat) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  }
  switch (bits) {
    case 8:
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(Le16(p)) / 32768.0f;
    case 24:
      // The three bytes fill the top of a 32-bit word so that the sign lands in bit 31: 00 00 40
      // becomes 0x40000000, or 0.5.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0] << 8 | p[1] << 16 | p[2] << 24)) /
             2147483648.0f;
    default:
      return static_cast<std::int32_t>(Le32(p)) / 2147483648.0f;
  }
}

}  // namespace

DecodedPcm ReadWav(std::span<const std::uint8_t> bytes) {
  DecodedPcm out;
  auto fail = [](std::string message) { return DecodedPcm{0, 0, {}, 0, "wav: " + std::move(message)}; };
  if (bytes.size() < 12) return fail("too short");
  std::uint16_t format = 0;
  int bits = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = Le32(chunk + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) {
      if (std::memcmp(chunk, "data", 4) != 0) return fail("chunk runs past the end of the file");
    }
    const std::size_t available =
        std::min(size, bytes.size() - body);  // a cut data chunk keeps what is there
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail("format chunk too short");
      format = Le16(chunk + 8);
      out.channels = Le16(chunk + 10);
      out.frequency = static_cast<int>(Le32(chunk + 12));
      bits = Le16(chunk + 22);
      // The extensible format keeps the real format code 24 bytes into the chunk body, hence the
      // 26 bytes needed.
      if (format == kFormatExtensible && size >= 26) format = Le16(chunk + 32);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("data before the format chunk");
      const bool supported =
          (format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
          (format == kFormatFloat && bits == 32);
      if (!supported)
        return fail("unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits));
      if (out.channels < 1 || out.channels > 2 || out.frequency <= 0)
        return fail("unsupported channel count or rate");
      const std::size_t width = static_cast<std::size_t>(bits / 8);
      // Only whole frames count: 1003 bytes of 16-bit stereo hold 501 samples, cut to 500.
      const std::size_t count = available / width / out.channels * out.channels;
      out.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i) out.samples[i] = SampleAt(chunk + 8 + i * width, format, bits);
      return out;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  return fail("no data chunk");
}

}  // namespace engine::audio
