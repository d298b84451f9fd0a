/*
 * Counts how many groups start in each bar, then sums the counts so that a bar's first group is a
 * plain lookup.
 */
#include "gameplay/notes/SongBars.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

float StartOfGroup(const NoteGroup& group) {
  return group.mainNote ? std::max(0.0f, group.mainNote->timeAppear) : 0.0f;
}

}  // namespace

SongBars::SongBars(const std::vector<NoteGroup>& groups, int bpm, int beatsPerBar) {
  const float last = groups.empty() ? 0.0f : StartOfGroup(groups.back());
  const int beats = beatsPerBar > 0 ? beatsPerBar : 4;
  // 4 beats at 120 bpm make a bar of 2 s. Without a tempo the bar is at least twice the last
  // start, so the count below comes out as 1.
  barSeconds_ =
      bpm > 0 ? static_cast<float>(beats) * 60.0f / static_cast<float>(bpm) : std::max(last, 1.0f) * 2.0f;
  const int count = static_cast<int>(std::floor(last / barSeconds_)) + 1;
  tilesPerBar_.assign(static_cast<std::size_t>(count), 0);
  for (const NoteGroup& group : groups)
    ++tilesPerBar_[std::min(count - 1, static_cast<int>(std::floor(StartOfGroup(group) / barSeconds_)))];
  // Groups come in time order: a bar's first group follows every group of the bars before it.
  firstGroup_.assign(static_cast<std::size_t>(count) + 1, 0);
  // Running sums: counts {2, 0, 3} give {0, 2, 2, 5}, so an empty bar points at the next bar's
  // first group.
  for (int b = 0; b < count; ++b) firstGroup_[b + 1] = firstGroup_[b] + tilesPerBar_[b];
}

int SongBars::FirstGroupOf(int bar) const {
  if (bar <= 0) return firstGroup_.front();
  if (bar >= Count()) return firstGroup_.back();
  return firstGroup_[bar];
}

}  // namespace game
