#pragma once
// One MIDI file to one song of the player's own: the file read with the game's reader, its tile
// track chosen (TileTrackChoice), the note file written (NoteFileWriter) and, when the file has other
// parts, its backing track rendered (MidiSynth) and encoded (Mp3Encoder). Touches no file but the
// one it reads: storing is MySongFolder's job.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/records/SongDataModel.h"
#include "platform/synth/MidiSynth.h"

namespace game {

struct ImportedSong {
  SongDataModel song;
  std::string noteFile;      // the note file's bytes
  std::string backingTrack;  // the MP3's bytes; empty: a piano song, its notes sound on the taps
  std::string source;        // the file as given, kept so the tile track can be chosen again
  std::string tileTrack;     // the name (or "track N") of the part the tiles come from
  std::size_t tiles = 0;
  double fastestRate = 0.0;  // tiles a second at lap 1
};

struct ImportOutcome {
  std::optional<ImportedSong> imported;
  std::string error;  // why the file was refused
  explicit operator bool() const { return imported.has_value(); }
};

class MySongImport {
 public:
  static constexpr const char* kArtist = "My songs";
  static constexpr const char* kLocation = "MySongs";  // the home tab that lists them
  static constexpr const char* kNoTilesMessage = "no track has enough notes to play";

  struct Options {
    std::string soundFont = engine::MidiSynth::kGeneralMidiSoundFont;
    std::function<void(float done)> progress;  // 0..1, from the thread that imports
  };

  // `fileName` gives the title when the file names none.
  static ImportOutcome FromBytes(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                 const Options& options);
};

}  // namespace game
