#pragma once
// One event of a Standard MIDI File track, as the reader gives it. 16 bytes, so a million-note
// file stays a few tens of megabytes in memory.
#include <cstdint>

namespace engine {

enum class MidiEventKind : std::uint8_t {
  NoteOn,   // 0x9n with velocity above 0
  NoteOff,  // 0x8n, or 0x9n with velocity 0
  Channel,  // every other channel event: controllers, programs, pitch bend, aftertouch
  Meta,     // 0xFF: status holds the meta type, data in MidiFile::Data
  SysEx,    // 0xF0 or 0xF7: data in MidiFile::Data
};

struct MidiEvent {
  std::int64_t tick = 0;      // absolute, from the start of the track
  std::uint32_t payload = 0;  // meta and SysEx: index of the data block in its MidiFile
  MidiEventKind kind = MidiEventKind::Channel;
  std::uint8_t status = 0;  // channel events: the status byte; meta events: the meta type
  std::uint8_t data1 = 0;   // first data byte (the key of note events)
  std::uint8_t data2 = 0;   // second data byte (the velocity of note events)

  bool IsMeta() const { return kind == MidiEventKind::Meta; }
  bool IsMeta(std::uint8_t type) const { return kind == MidiEventKind::Meta && status == type; }
  std::uint8_t MetaType() const { return status; }
  std::uint8_t Channel() const { return status & 0x0F; }
  std::uint8_t Key() const { return data1; }
  std::uint8_t Velocity() const { return data2; }
};

}  // namespace engine
