#pragma once
// Which part of a song its tiles come from, how long one tile is, and the level that asks for.
//
// A part's tiles are its distinct onsets (the highest key of a chord), thinned so no two are closer
// than one tile: then no tile overlaps the next and the fastest rate is at most one tile a tile's
// time. The tile length is the longest note value (a sixteenth to a half note at the song's first
// tempo) that keeps nine in ten of the part's onsets, and never shorter than the "hard" level's rate
// allows. A part can carry tiles when it is no drum part, gives kMinTiles tiles and is not too fast:
// a part whose tiles, at the shortest length the hard level allows, keep under kMinKeptShare of its
// onsets would no longer be its tune. Among those, one named like a melody or a right hand is
// preferred; then the fastest rate, then the most tiles.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "songs/mysongs/SongParts.h"

namespace game {

// Why a part carries no tiles.
enum class NoTilesBecause { Playable, Drums, TooFewNotes, TooFast };

struct TileTrack {
  std::size_t part = 0;         // index into the parts
  std::vector<PartNote> tiles;  // one note a tile, each ending by the next tile's start
  double tileSeconds = 0.0;     // one tile's height in time
  double fastestRate = 0.0;     // tiles a second at their closest, lap 1
  std::string level;            // "easy", "medium" or "hard"
  NoTilesBecause unplayable = NoTilesBecause::Playable;

  bool Playable() const { return unplayable == NoTilesBecause::Playable; }
};

class TileTrackChoice {
 public:
  // Fastest tile rate at lap 1 a player of each level is asked for, in tiles a second.
  static constexpr double kEasyRate = 3.0;
  static constexpr double kMediumRate = 5.0;
  static constexpr double kHardRate = 8.0;
  // Fewer tiles than this is no song to play (a count-in, a lone chord, a jingle of a few notes).
  static constexpr std::size_t kMinTiles = 16;
  // A part at the hard level's limit whose tiles keep fewer of its onsets than this is too fast.
  static constexpr double kMinKeptShare = 0.5;

  // Every part as it would be played, or why it cannot be, in the parts' order.
  static std::vector<TileTrack> Options(const std::vector<SongPart>& parts, double quarterNoteSeconds);
  // The best of the playable options; none when no part can carry tiles.
  static std::optional<TileTrack> Choose(const std::vector<SongPart>& parts, double quarterNoteSeconds);
  // The part's tiles for one tile length.
  static TileTrack TilesOf(const std::vector<SongPart>& parts, std::size_t part, double tileSeconds);
  static double TileSecondsFor(const SongPart& part, double quarterNoteSeconds);
  static bool NamedLikeMelody(std::string_view name);
  static const char* LevelOf(double fastestRate);
};

}  // namespace game
