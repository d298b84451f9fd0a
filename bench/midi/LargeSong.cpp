/*
 * Builds a complete format 1 MIDI file in memory: a header, a tempo track, then the requested
 * number of note tracks filled with random notes. Each track is collected in its own buffer first,
 * because a chunk states its length ahead of its data. One generator with a fixed seed runs
 * through all the tracks, so adding, removing or reordering a draw changes every note after it.
 */
#include "bench/midi/LargeSong.h"

#include <random>

#include "tests/support/MidiBytes.h"

namespace bench {

namespace {

using testing_midi::AppendVariableLength;

// id must have at least four characters. The length written covers data alone, not the eight bytes
// of id and length.
void AppendChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& data) {
  out.insert(out.end(), id, id + 4);
  testing_midi::Append32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::vector<std::uint8_t> MakeLargeSong(const LargeSongShape& shape) {
  std::mt19937 random(20240611);
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  // One more than the note tracks, for the tempo track.
  const int tracks = shape.noteTracks + 1;
  file.push_back(static_cast<std::uint8_t>(tracks >> 8));
  file.push_back(static_cast<std::uint8_t>(tracks));
  // Ticks per quarter note, high byte first: 480 becomes 0x01 0xE0.
  file.push_back(480 >> 8);
  file.push_back(480 & 0xFF);

  // Tempo track: a name, a time signature and a tempo.
  AppendChunk(file, "MTrk", {0, 0xFF, 0x03, 5, 'T',  'e',  'm', 'p',  'o',  0,    0xFF, 0x58, 4,    4,
                             2, 24,   8,    0, 0xFF, 0x51, 3,   0x07, 0xA1, 0x20, 0,    0xFF, 0x2F, 0});
  for (int t = 0; t < shape.noteTracks; ++t) {
    std::vector<std::uint8_t> data = {0,   0xFF, 0x03, 6,   'P',
                                      'i', 'a',  'n',  'o', static_cast<std::uint8_t>('1' + t)};
    // A status byte has four bits for the channel, so track 16 is back on channel 0.
    const std::uint8_t channel = static_cast<std::uint8_t>(t & 0x0F);
    data.insert(data.end(), {0, static_cast<std::uint8_t>(0xC0 | channel), 0});
    // A gap may be 0, but a length starts at 1, so a note never ends on the tick it began.
    std::uniform_int_distribution<int> key(36, 96), velocity(40, 127), gap(0, 240), length(1, 480);
    for (int n = 0; n < shape.notesPerTrack; ++n) {
      // A note-on with its own status, then the note-off as a note-on of velocity 0 in running
      // status, as most sequencers write them; now and then a controller.
      const auto k = static_cast<std::uint8_t>(key(random));
      AppendVariableLength(data, static_cast<std::uint32_t>(gap(random)));
      data.insert(data.end(), {static_cast<std::uint8_t>(0x90 | channel), k,
                               static_cast<std::uint8_t>(velocity(random))});
      AppendVariableLength(data, static_cast<std::uint32_t>(length(random)));
      data.insert(data.end(), {k, 0});
      // Notes 0, 8, 16 and so on. The controller's status ends the running status, which is
      // harmless as the next note-on writes its own. The mask keeps the value within seven bits: n
      // = 128 gives 0.
      if (n % 8 == 0)
        data.insert(data.end(),
                    {0, static_cast<std::uint8_t>(0xB0 | channel), 64, static_cast<std::uint8_t>(n & 0x7F)});
    }
    data.insert(data.end(), {0, 0xFF, 0x2F, 0});
    AppendChunk(file, "MTrk", data);
  }
  return file;
}

}  // namespace bench
