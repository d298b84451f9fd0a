#pragma once
// One note of a song: what the tile builder places and the sound player plays.
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

struct NoteData;
// Notes are shared by reference between the track lists, the tile groups and the sound player;
// the tile builder rewrites some of their fields (times shifted, lengths recomputed).
using NoteRef = std::shared_ptr<NoteData>;
using NoteList = std::vector<NoteRef>;

struct NoteData {
  std::uint8_t pitch = 0;      // MIDI key number (60 = middle C)
  float timeAppear = 0.0f;     // start, seconds from the start of the song; -1 = not set yet
  float duration = 0.0f;       // length in seconds (0 or more)
  float volume = 0.0f;         // note-on velocity / 116 (127 gives about 1.095; not clamped)
  std::int32_t totalTick = 0;  // length in MIDI ticks

  // True when this note starts within timeBreak seconds of time (either side).
  bool IsSameTimeAppear(float time, float timeBreak) const;
  // A fresh placeholder note of the given length: pitch 60, volume 1, timeAppear -1.
  static NoteRef GetNoteNormal(std::int32_t totalTick, float tickDuration);
};

}  // namespace game
