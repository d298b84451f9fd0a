#pragma once
// Seconds of a file's ticks through every tempo change of the file (tracks merged, as a format 1
// file means them), where the game itself reads only the first tempo.
#include <cstdint>
#include <vector>

#include "platform/midi/MidiFile.h"

namespace engine {

class MidiClock {
 public:
  explicit MidiClock(const MidiFile& file);

  double Seconds(std::int64_t tick) const;
  // Microseconds per quarter note of the first tempo (the default when the file sets none).
  std::uint32_t FirstTempo() const { return changes_.front().microsecondsPerQuarterNote; }

 private:
  struct Change {
    std::int64_t tick = 0;
    double seconds = 0.0;  // at `tick`
    std::uint32_t microsecondsPerQuarterNote = MidiFile::kDefaultMicrosecondsPerQuarterNote;
  };
  std::vector<Change> changes_;      // by tick, the first at tick 0
  double secondsPerTickUnit_ = 0.0;  // 1e-6 / ticks per quarter note
};

}  // namespace engine
