#pragma once
// Reads Standard MIDI Files (formats 0, 1 and 2, ticks-per-quarter-note division). Trusts no
// length field: every read is checked against the bytes at hand, so a bad file gives a message,
// never a crash, a hang or memory beyond a small multiple of its size.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/midi/MidiFile.h"

namespace engine {

struct MidiReadResult {
  std::optional<MidiFile> file;  // absent when the bytes were refused
  std::string error;             // why, when refused
  explicit operator bool() const { return file.has_value(); }
};

class MidiReader {
 public:
  static MidiReadResult Read(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
