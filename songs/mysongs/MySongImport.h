#pragma once
// One MIDI file to one song of the player's own: the file read with the game's reader, its tile
// track chosen (TileTrackChoice), the note file written (NoteFileWriter) and, when the file has other
// parts, its backing track rendered (MidiSynth) and encoded (Mp3Encoder). The tile track can be
// chosen again later from the kept file (FromTrack): only the note file and the level change, by the
// same rules. Touches no file: storing is MySongFolder's job.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/synth/MidiSynth.h"
#include "songs/mysongs/TileTrackChoice.h"

namespace game {

// One track of a song's file as the player can choose it for the tiles.
struct TileTrackOption {
  std::size_t number = 0;  // 1, 2, ...: the file's parts in order
  std::string name;        // the track's name; empty when it has none
  SongPartId id;           // which part of the file
  std::size_t notes = 0;
  std::size_t tiles = 0;
  double fastestRate = 0.0;  // tiles a second at lap 1
  std::string level;         // "easy", "medium" or "hard"; empty when unplayable
  NoTilesBecause unplayable = NoTilesBecause::Playable;
};

struct TileTrackList {
  std::vector<TileTrackOption> options;
  std::size_t best = 0;  // the number of the track an import chooses; 0: none can carry tiles
  std::string error;     // why the file cannot be read
  explicit operator bool() const { return error.empty(); }
  const TileTrackOption* Find(const SongPartId& id) const;
};

// A stored song with its tiles made again from another track: its new record and note file.
struct Rechart {
  SongDataModel song;    // the stored record with the new level and tile length
  std::string noteFile;  // the new note file's bytes
  SongPartId tilePart;
  std::string tileTrack;  // the part's name or "track N"
  std::size_t tiles = 0;
  double fastestRate = 0.0;
};

struct RechartOutcome {
  std::optional<Rechart> rechart;
  std::string error;  // why the tiles cannot come from that track
  explicit operator bool() const { return rechart.has_value(); }
};

struct ImportedSong {
  SongDataModel song;
  std::string noteFile;      // the note file's bytes
  std::string backingTrack;  // the MP3's bytes; empty: a piano song, its notes sound on the taps
  std::string source;        // the file as given, kept so the tile track can be chosen again
  SongPartId tilePart;       // the part the tiles come from
  std::string tileTrack;     // its name, or "track N"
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
  static constexpr const char* kTooFastMessage =
      "every track with enough notes to play comes too fast to tap";

  struct Options {
    std::string soundFont = engine::MidiSynth::kGeneralMidiSoundFont;
    std::function<void(float done)> progress;  // 0..1, from the thread that imports
    std::size_t tileTrack = 0;                 // a track's number to take the tiles from; 0: the best
  };

  // `fileName` gives the title when the file names none.
  static ImportOutcome FromBytes(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                 const Options& options);
  // The file's tracks, each with its tiles or why it has none.
  static TileTrackList TileTracks(std::span<const std::uint8_t> bytes);
  // `song` (stored, made from `bytes`) with its tiles taken from track `number` instead.
  static RechartOutcome FromTrack(std::span<const std::uint8_t> bytes, const SongDataModel& song,
                                  std::size_t number);
  // Why a track carries no tiles, for people.
  static std::string Why(NoTilesBecause unplayable);
};

}  // namespace game
