#pragma once
// A Standard MIDI File as read: header figures and the tracks in file order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/midi/MidiEvent.h"

namespace engine {

struct MidiTrack {
  std::string name;               // text of the first track-name event, UTF-8 (invalid bytes replaced)
  std::vector<MidiEvent> events;  // in file order
};

class MidiFile {
 public:
  // Meta types the game reads.
  static constexpr std::uint8_t kMetaTrackName = 0x03;
  static constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
  static constexpr std::uint8_t kMetaTempo = 0x51;
  static constexpr std::uint8_t kMetaTimeSignature = 0x58;
  // What holds when a file has no tempo or time-signature event.
  static constexpr std::uint32_t kDefaultMicrosecondsPerQuarterNote = 500000;
  static constexpr int kDefaultBpm = 120;
  static constexpr int kDefaultDenominatorExponent = 2;  // quarter notes

  int format = 0;               // 0, 1 or 2
  int ticksPerQuarterNote = 0;  // the header's division (never SMPTE: the reader refuses that)
  std::vector<MidiTrack> tracks;

  // The data bytes of a meta or SysEx event of this file (empty for channel events).
  std::span<const std::uint8_t> Data(const MidiEvent& event) const;
  // Every meta event of one type: tracks in file order, events in file order within a track.
  std::vector<const MidiEvent*> EventsOfMetaType(std::uint8_t type) const;
  // Microseconds per quarter note of a tempo event; none when its data is not 3 bytes.
  std::optional<std::uint32_t> TempoOf(const MidiEvent& event) const;

  // Used by the reader: stores a data block and returns its index for MidiEvent::payload.
  std::uint32_t AddData(std::span<const std::uint8_t> bytes);

 private:
  struct Block {
    std::uint32_t offset;
    std::uint32_t length;
  };
  std::vector<std::uint8_t> data_;
  std::vector<Block> blocks_;
};

}  // namespace engine
