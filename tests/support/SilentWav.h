#pragma once

// The bytes of a silent mono 16-bit 48 kHz WAV: a backing track small enough to serve or cache in a
// test (the clip decoder tells WAV from MP3 by content, so it may stand under an .mp3 name).

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string SilentWav(std::uint32_t frames) {
  const std::uint32_t rate = 48000, dataBytes = frames * 2;
  std::string wav = "RIFF";
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
  };
  u32(36 + dataBytes);
  wav += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  wav += "data";
  u32(dataBytes);
  wav.append(dataBytes, '\0');
  return wav;
}

}  // namespace testsupport
