/*
 * Turns each track's note events into one list of notes per channel, with ticks converted to
 * seconds by the clock. A note is stored with a provisional end when it begins, and `close` fills
 * in the real end once a later event, or the end of the track, settles it. The table of open notes
 * and the map of parts start afresh for every track, so nothing carries over between tracks.
 */
#include "songs/mysongs/SongParts.h"

#include <algorithm>
#include <array>
#include <map>

namespace game {

std::vector<SongPart> SongParts::Of(const engine::MidiFile& file, const engine::MidiClock& clock) {
  std::vector<SongPart> parts;
  for (std::size_t t = 0; t < file.tracks.size(); ++t) {
    const engine::MidiTrack& track = file.tracks[t];
    std::map<int, SongPart> byChannel;
    // The note sounding on each channel and key: its index in its part, or -1.
    std::array<std::array<int, 128>, 16> open{};
    for (auto& keys : open) keys.fill(-1);
    // Indexes `open` directly, so channel must be 0 to 15 and key 0 to 127. With nothing open it
    // returns before touching byChannel, so a stray note-off creates no empty part.
    const auto close = [&](int channel, int key, double at) {
      int& index = open[channel][key];
      if (index < 0) return;
      PartNote& note = byChannel[channel].notes[static_cast<std::size_t>(index)];
      note.end = std::max(note.start, at);
      index = -1;
    };
    std::int64_t lastTick = 0;
    for (const engine::MidiEvent& e : track.events) {
      lastTick = std::max(lastTick, e.tick);
      if (e.kind != engine::MidiEventKind::NoteOn && e.kind != engine::MidiEventKind::NoteOff) continue;
      const int channel = e.Channel(), key = e.Key();
      const double at = clock.Seconds(e.tick);
      close(channel, key, at);
      if (e.kind == engine::MidiEventKind::NoteOff) continue;
      SongPart& part = byChannel[channel];
      // An index, not a pointer, because push_back may move the notes.
      open[channel][key] = static_cast<int>(part.notes.size());
      part.notes.push_back(PartNote{at, at, e.Key(), e.Velocity()});
    }
    const double trackEnd = clock.Seconds(lastTick);
    // Must come before the sort below, which would make the stored indexes point at other notes.
    for (int channel = 0; channel < 16; ++channel)
      for (int key = 0; key < 128; ++key) close(channel, key, trackEnd);
    for (auto& [channel, part] : byChannel) {
      part.track = static_cast<int>(t);
      part.channel = channel;
      part.name = track.name;
      std::stable_sort(part.notes.begin(), part.notes.end(),
                       [](const PartNote& a, const PartNote& b) { return a.start < b.start; });
      parts.push_back(std::move(part));
    }
  }
  return parts;
}

}  // namespace game
