/*
 * Builds a table of tempo changes with the time at which each one starts, then converts a tick by
 * counting on from the change in force there. The table starts with an entry at tick 0, so Seconds
 * and FirstTempo do not meet it empty.
 */
#include "platform/synth/MidiClock.h"

#include <algorithm>

namespace engine {

MidiClock::MidiClock(const MidiFile& file)
    : secondsPerTickUnit_(1e-6 / std::max(1, file.ticksPerQuarterNote)) {
  std::vector<std::pair<std::int64_t, std::uint32_t>> tempos;
  for (const MidiEvent* event : file.EventsOfMetaType(MidiFile::kMetaTempo))
    if (const auto tempo = file.TempoOf(*event); tempo && *tempo > 0)
      tempos.emplace_back(event->tick, *tempo);
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  changes_.push_back(Change{});
  if (!tempos.empty() && tempos.front().first == 0)
    changes_.front().microsecondsPerQuarterNote = tempos.front().second;
  for (const auto& [tick, tempo] : tempos) {
    // At 480 ticks and 500000 microseconds per quarter, a change at tick 960 starts at 1.0 s. If
    // it sets 250000, tick 1440 lies at 1.25 s.
    const Change& last = changes_.back();
    const double seconds = last.seconds + static_cast<double>(tick - last.tick) *
                                              last.microsecondsPerQuarterNote * secondsPerTickUnit_;
    if (tick == last.tick)
      changes_.back().microsecondsPerQuarterNote = tempo;  // the later of two at one tick holds
    else
      changes_.push_back(Change{tick, seconds, tempo});
  }
}

double MidiClock::Seconds(std::int64_t tick) const {
  const auto after = std::upper_bound(changes_.begin(), changes_.end(), tick,
                                      [](std::int64_t t, const Change& c) { return t < c.tick; });
  // Steps back to the last change at or before the tick; a tick ahead of them all counts from the
  // first.
  const Change& at = *(after == changes_.begin() ? after : after - 1);
  return at.seconds +
         static_cast<double>(tick - at.tick) * at.microsecondsPerQuarterNote * secondsPerTickUnit_;
}

}  // namespace engine
