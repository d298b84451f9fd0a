#pragma once
// The notes of a MIDI file as parts: one part per track and channel (a format 0 file keeps all its
// instruments in one track), each note with its start and end in seconds through every tempo change.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi/MidiFile.h"
#include "platform/synth/MidiClock.h"

namespace game {

struct PartNote {
  double start = 0.0;  // seconds
  double end = 0.0;
  std::uint8_t key = 0;
  std::uint8_t velocity = 0;
};

// A part by where it is in the file, the same however the file's parts are listed.
struct SongPartId {
  int track = 0;
  int channel = 0;
  bool operator==(const SongPartId&) const = default;
};

struct SongPart {
  static constexpr int kDrumChannel = 9;  // channel 10 as players count

  int track = 0;
  int channel = 0;
  std::string name;             // the track's name; may be empty
  std::vector<PartNote> notes;  // by start

  bool IsDrums() const { return channel == kDrumChannel; }
  SongPartId Id() const { return {track, channel}; }
};

class SongParts {
 public:
  // The parts that hold notes, in file order (track, then channel). A note-on that is never ended
  // lasts to the end of its track; a note-on of a key already sounding ends the earlier one.
  static std::vector<SongPart> Of(const engine::MidiFile& file, const engine::MidiClock& clock);
};

}  // namespace game
