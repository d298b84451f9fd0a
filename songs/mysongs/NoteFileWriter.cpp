/*
 * Builds a MIDI file in memory: the header, a conductor track, then the note track. Each track is
 * assembled in its own string because its chunk states the length before the data. Notes become on
 * and off events, sorted by tick and written as distances from the event before.
 */
#include "songs/mysongs/NoteFileWriter.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

struct Event {
  std::int32_t tick;
  bool on;
  std::uint8_t key;
  std::uint8_t velocity;
};

// Seven bits a byte, highest group first, the top bit set on all but the last: 480 is 3 * 128 + 96
// and becomes 83 60 in hex. Zero still gives one byte, and five groups hold any 32-bit value.
void VariableLength(std::string& out, std::uint32_t value) {
  char groups[5];
  int count = 0;
  do {
    groups[count++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value);
  while (count > 1) out.push_back(static_cast<char>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

// Highest byte first: 480 in two bytes is 01 E0 in hex.
void Big(std::string& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void Meta(std::string& track, std::uint8_t type, std::string_view data) {
  VariableLength(track, 0);
  track.push_back(static_cast<char>(0xFF));
  track.push_back(static_cast<char>(type));
  VariableLength(track, static_cast<std::uint32_t>(data.size()));
  track.append(data);
}

void Chunk(std::string& out, const std::string& track) {
  out += "MTrk";
  Big(out, static_cast<std::uint32_t>(track.size()), 4);
  out += track;
}

}  // namespace

// At 960 ticks a second, 1.5 s is tick 1440; negative times become 0.
std::int32_t NoteFileWriter::Ticks(double seconds) {
  return static_cast<std::int32_t>(std::llround(std::max(0.0, seconds) * kTicksPerSecond));
}

std::string NoteFileWriter::Write(std::string_view title, int beatsPerBar, std::string_view trackName,
                                  const std::vector<PartNote>& notes, int channel) {
  std::string out = "MThd";
  Big(out, 6, 4);
  Big(out, 1, 2);  // format 1
  Big(out, 2, 2);  // tracks
  Big(out, kTicksPerQuarterNote, 2);

  std::string conductor;
  Meta(conductor, 0x03, title);
  std::string tempo;
  // Microseconds to a quarter note: 500,000 at 120 beats a minute.
  Big(tempo, 60'000'000 / kBpm, 3);
  Meta(conductor, 0x51, tempo);
  // The second byte is a power of two, so 2 means quarter-note beats.
  const std::string signature = {static_cast<char>(std::clamp(beatsPerBar, 1, 32)), 2, 24, 8};
  Meta(conductor, 0x58, signature);
  Meta(conductor, 0x2F, {});
  Chunk(out, conductor);

  std::vector<Event> events;
  events.reserve(notes.size() * 2);
  for (const PartNote& note : notes) {
    const std::int32_t start = Ticks(note.start);
    // At least one tick long; otherwise the sort below would put the note's end before its own
    // start.
    const std::int32_t end = std::max(start + 1, Ticks(note.end));
    // A note-on with velocity 0 counts as a note-off in MIDI, hence at least 1.
    events.push_back(Event{start, true, note.key, std::max<std::uint8_t>(1, note.velocity)});
    events.push_back(Event{end, false, note.key, 0});
  }
  // A note that ends where the next of its key starts is ended first.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on;
  });
  std::string track;
  Meta(track, 0x03, trackName);
  std::int32_t at = 0;
  const char status = static_cast<char>(channel & 0x0F);
  for (const Event& e : events) {
    // Sorted events keep this difference from going negative, which the unsigned encoding relies
    // on.
    VariableLength(track, static_cast<std::uint32_t>(e.tick - at));
    at = e.tick;
    track.push_back(static_cast<char>((e.on ? 0x90 : 0x80) | status));
    track.push_back(static_cast<char>(e.key & 0x7F));
    track.push_back(static_cast<char>(e.on ? e.velocity & 0x7F : 64));
  }
  Meta(track, 0x2F, {});
  Chunk(out, track);
  return out;
}

}  // namespace game
