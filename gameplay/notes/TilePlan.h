#pragma once
// The tile sequence of a song as plain numbers: which note each tile shows and which notes sound
// on its tap, by index into the song's notes. TileSequenceBuilder turns it into NoteGroups; the
// tool counts tiles without making one object a note.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What the tile rules read of a note: 8 bytes, as a song may have a million notes. Its length in
// seconds comes beside it (TilePlanner::Song::durations) or from its ticks, as a MIDI note's does.
struct NoteTiming {
  float timeAppear = 0.0f;
  std::int32_t totalTick = 0;

  // The note's ticks at the song's tick length; 0 for a note of no ticks.
  float TickLength(float tickDuration) const {
    return totalTick > 0 ? static_cast<float>(totalTick) * tickDuration : 0.0f;
  }
};

// One track's notes: [begin, end) of the song's note array.
struct NoteTrackSpan {
  std::string name;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::uint32_t Count() const { return end - begin; }
};

struct TilePlan {
  enum class Rule : std::uint8_t {
    OneTilePerNote,  // backing-track songs: no sounding notes
    AutoGroup,       // notes grouped by time; each tile gets a fresh main note (placeholders)
    TileTrack,       // one tile per note of the tile track; the other tracks sound under them
  };
  // 8 bytes, as a song may have a million tiles: what sounds on the tap runs from firstMember to
  // the next tile's firstMember (membersUsed after the last), its start is worked out from them.
  struct Tile {
    std::uint32_t main = 0;         // note index; with AutoGroup, index into placeholders
    std::uint32_t firstMember = 0;  // into members
  };

  Rule rule = Rule::OneTilePerNote;
  std::vector<Tile> tiles;
  std::vector<std::uint32_t> members;  // note indices, each tile's in the order of the song's notes
  std::uint32_t membersUsed = 0;
  // AutoGroup's main notes, made for its tiles: pitch 60 and volume 1 besides these.
  struct Placeholder {
    float timeAppear = 0.0f;
    float duration = 0.0f;
    std::int32_t totalTick = 0;
  };
  std::vector<Placeholder> placeholders;
  // AutoGroup: a long leading silence is cut by this many seconds from every grouped note's start.
  float shift = 0.0f;

  std::span<const std::uint32_t> Members(std::size_t tile) const;
  // AutoGroup only: a silent twin row after a tile with a short note; it shares that tile's main
  // note and sounds nothing (every other AutoGroup tile sounds at least its first note).
  bool IsSilentTwin(std::size_t tile) const { return rule == Rule::AutoGroup && Members(tile).empty(); }
  // Where the tile's sounding notes start: AutoGroup, its main note's start; TileTrack, the earliest
  // start among its notes; otherwise (or without notes) 0.
  float TimeAppearGroup(std::size_t tile, std::span<const NoteTiming> notes) const;
};

class TilePlanner {
 public:
  struct Song {
    std::span<const NoteTiming> notes;
    std::span<const NoteTrackSpan> tracks;  // in file order, covering the notes in order
    float tickDuration = 0.0f;
    // Each note's length in seconds, parallel to notes; empty when every note lasts its ticks
    // (NoteTiming::TickLength), as a MIDI file's notes do.
    std::span<const float> durations;

    float Duration(std::uint32_t note) const {
      return durations.empty() ? notes[note].TickLength(tickDuration) : durations[note];
    }
  };

  // The tiles by the rule that fits the song; false with the reason in error.
  static bool Plan(const Song& song, std::int32_t tickPerTile, bool isMidiSound, TilePlan& plan,
                   std::string& error);
  // Groups the notes of order (indices, in time order) by time into tiles.
  static bool AutoGroup(std::span<const NoteTiming> notes, std::vector<std::uint32_t> order,
                        float tickDuration, std::int32_t tickPerTile, TilePlan& plan, std::string& error);
  // The indices sorted by start time; notes that start together keep their order.
  static std::vector<std::uint32_t> SortedByTime(std::span<const NoteTiming> notes,
                                                 std::vector<std::uint32_t> order);

  // Tracks with fewer notes than this (count-ins, markers, a lone chord) are not merged.
  static constexpr std::uint32_t kMinNotesToCombine = 10;
  // Notes within this share of one tile's time of a group's first note join its group.
  static constexpr float kGroupWindowOfTile = 0.8f;
  // A sounding note must start this long before its tile ends to belong to it, seconds.
  static constexpr float kInsideNoteMargin = 0.07f;
  // A song whose first note comes later than this (seconds) is moved to start at kFirstNoteTime.
  static constexpr float kMaxLeadingSilence = 3.0f;
  static constexpr float kFirstNoteTime = 1.0f;
};

}  // namespace game
