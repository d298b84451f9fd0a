#pragma once
// A generated song of a few million notes (over 20 MB), the same bytes on every run, for timing
// the note pipeline at a size no real song reaches.
#include <cstdint>
#include <vector>

namespace bench {

struct LargeSongShape {
  int noteTracks = 4;
  int notesPerTrack = 640000;  // 2.56 million notes, about 22 MB
};

std::vector<std::uint8_t> MakeLargeSong(const LargeSongShape& shape = {});

}  // namespace bench
