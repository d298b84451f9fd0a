#pragma once
// A tile sequence cut into bars, for choosing and playing a practice section: a bar is the time
// signature's beats at the sequence's tempo (the tempo the tiles are placed at, counted in the
// signature's beat); bar k covers [k, k + 1) bar lengths of note time.
#include <vector>

#include "gameplay/notes/NoteGroup.h"

namespace game {

class SongBars {
 public:
  // `bpm` 0 or less: the whole sequence is one bar; `beatsPerBar` 0 or less counts as 4.
  SongBars(const std::vector<NoteGroup>& groups, int bpm, int beatsPerBar);

  float BarSeconds() const { return barSeconds_; }
  // Bars up to the one holding the last group's start (at least 1).
  int Count() const { return static_cast<int>(tilesPerBar_.size()); }
  // Groups (tiles) starting in each bar.
  const std::vector<int>& TilesPerBar() const { return tilesPerBar_; }
  // The index of the first group starting at or after bar `bar`'s start (the group count past the end).
  int FirstGroupOf(int bar) const;
  float StartOf(int bar) const { return static_cast<float>(bar) * barSeconds_; }

 private:
  float barSeconds_ = 0.0f;
  std::vector<int> tilesPerBar_;
  std::vector<int> firstGroup_;  // per bar, plus one past the last
};

}  // namespace game
