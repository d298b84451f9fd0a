/*
 * Works from the bottom up: two integer writers, a chainable TrackBytes that appends events to one
 * buffer, and MidiFileBytes, which wraps the finished buffers in chunks. Values are narrowed to
 * bytes without a check, so callers keep them in range. A track built by hand needs End as its
 * last call, while Notes adds it itself.
 */
#pragma once
// Builds Standard MIDI Files in memory, for tests and benchmarks.
#include <cstdint>
#include <string_view>
#include <vector>

namespace testing_midi {

using Bytes = std::vector<std::uint8_t>;

// Splits the value into 7-bit groups, lowest first, then writes them in reverse with the high bit
// set on all but the last. 480 is 3 * 128 + 96, giving 0x83 0x60. The do loop makes 0 still write
// one byte.
inline void AppendVariableLength(Bytes& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

// Big-endian, as MIDI chunk lengths are: 480 becomes 00 00 01 E0.
inline void Append32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The events of one track chunk, each written as delta time + event.
class TrackBytes {
 public:
  // The channel fills the low four bits of the status byte, so it must be 0 to 15. Key and
  // velocity must stay below 128, and readers take velocity 0 as a note off.
  TrackBytes& On(std::uint32_t delta, int key, int velocity = 100, int channel = 0) {
    return Event(delta, {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
                         static_cast<std::uint8_t>(velocity)});
  }
  TrackBytes& Off(std::uint32_t delta, int key, int channel = 0) {
    return Event(delta, {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 64});
  }
  TrackBytes& Meta(std::uint32_t delta, std::uint8_t type, const Bytes& data) {
    AppendVariableLength(bytes_, delta);
    bytes_.push_back(0xFF);
    bytes_.push_back(type);
    AppendVariableLength(bytes_, static_cast<std::uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  TrackBytes& Name(std::string_view name) { return Meta(0, 0x03, Bytes(name.begin(), name.end())); }
  // Microseconds per quarter note in three bytes, high first: 500000 (120 a minute) is 07 A1 20.
  // Bits above the 24th are lost.
  TrackBytes& Tempo(std::uint32_t delta, std::uint32_t microseconds) {
    return Meta(delta, 0x51,
                {static_cast<std::uint8_t>(microseconds >> 16), static_cast<std::uint8_t>(microseconds >> 8),
                 static_cast<std::uint8_t>(microseconds)});
  }
  // The denominator is given as a power of two, so 6/8 is passed as 6 and 3.
  TrackBytes& TimeSignature(std::uint32_t delta, int numerator, int exponent) {
    return Meta(delta, 0x58,
                {static_cast<std::uint8_t>(numerator), static_cast<std::uint8_t>(exponent), 24, 8});
  }
  TrackBytes& Event(std::uint32_t delta, const Bytes& event) {
    AppendVariableLength(bytes_, delta);
    return Raw(event);
  }
  // Writes no delta time, so the caller must include one where the format needs it.
  TrackBytes& Raw(const Bytes& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  TrackBytes& End() { return Meta(0, 0x2F, {}); }
  const Bytes& Data() const { return bytes_; }

 private:
  Bytes bytes_;
};

// A track named `name` (none when empty) of `count` notes of key `key`, each `step` ticks long
// (480 a quarter in MidiFileBytes' default division).
inline TrackBytes Notes(std::string_view name, int count, std::uint32_t step, int key = 72, int channel = 0) {
  TrackBytes t;
  if (!name.empty()) t.Name(name);
  // Only Off carries time, so the notes run end to end: three of 480 ticks start at 0, 480 and
  // 960.
  for (int i = 0; i < count; ++i) t.On(0, key, 100, channel).Off(step, key, channel);
  return t.End();
}

// A whole file: header then one MTrk chunk per track, lengths computed.
inline Bytes MidiFileBytes(const std::vector<TrackBytes>& tracks, int format = 1, int division = 480) {
  // The 6 is the length of the header's data: three two-byte fields. The track count has only its
  // low byte filled, so at most 255 tracks fit.
  Bytes out = {'M',
               'T',
               'h',
               'd',
               0,
               0,
               0,
               6,
               0,
               static_cast<std::uint8_t>(format),
               0,
               static_cast<std::uint8_t>(tracks.size()),
               static_cast<std::uint8_t>(division >> 8),
               static_cast<std::uint8_t>(division)};
  for (const TrackBytes& track : tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // Counts the event bytes alone, without the eight bytes of chunk name and length.
    Append32(out, static_cast<std::uint32_t>(track.Data().size()));
    out.insert(out.end(), track.Data().begin(), track.Data().end());
  }
  return out;
}

}  // namespace testing_midi
