#pragma once
// Writes the note file of an imported song: a Standard MIDI File (format 1) at one constant tempo,
// since the game times a whole song by its first tempo. Every note keeps its time in seconds (ticks
// of kTicksPerQuarterNote at kBpm), so a file whose tempo changes plays in time with its backing track.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "songs/mysongs/SongParts.h"

namespace game {

class NoteFileWriter {
 public:
  static constexpr int kTicksPerQuarterNote = 480;
  static constexpr int kBpm = 120;
  static constexpr double kTicksPerSecond = kTicksPerQuarterNote * kBpm / 60.0;

  static std::int32_t Ticks(double seconds);
  // A conductor track (the tempo, beats to the bar with quarter-note beats, the title), then one
  // track of `notes` named `trackName` on `channel`.
  static std::string Write(std::string_view title, int beatsPerBar, std::string_view trackName,
                           const std::vector<PartNote>& notes, int channel);
};

}  // namespace game
