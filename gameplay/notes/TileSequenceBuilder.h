#pragma once
// Turns a song's note file into its tile sequence: one NoteGroup per tile, in play order.
//
// GamePlayCtrl owns one builder and delegates to it:
//   GamePlayCtrl::OnInitMidiFile(bytes, tickPerTile, isMidiSound, ext)
//       -> builder.OnInitMidiFile(...); when it returns true, raise the static event
//          GamePlayCtrl::OnNoteParsed(builder.list_group_notes), then release unused resources
//          and log "GC Collect". When it returns false, raise nothing: the song cannot be played
//          (LastError() says why; it has been logged).
//   GamePlayCtrl::AutoGroupMidiNotes(notes) -> builder.AutoGroupMidiNotes(notes)
//   GamePlayCtrl::InsideNote(main, b)       -> TileSequenceBuilder::InsideNote(main, b)
// The fields below are GamePlayCtrl's builder state; read them from the builder.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/notes/MidiData.h"
#include "gameplay/notes/NoteGroup.h"
#include "gameplay/notes/TilePlan.h"

namespace game {

class TileSequenceBuilder {
 public:
  std::vector<NoteGroup> list_group_notes;  // the tile sequence; index k is tile k's note index
  bool isMidiSound = false;                 // true: no backing track, notes sound on taps
  std::int32_t tickPerTile = 48;            // ticks one tile height stands for (48 before a song loads)
  std::int32_t deltaTicksPerQuarterNote = 0;
  std::int32_t bpm = 0;
  std::int32_t beatsPerBar = 4;  // a bar's beats at bpm (the time signature's numerator)
  float tickDuration = 0.0f;
  std::optional<MidiData> midiData;  // the converted song the sequence was built from

  // Converts the (already decrypted) note file and builds list_group_notes by the rule that fits
  // the song. ext includes the dot. False (and no groups) on a conversion error or when the song
  // yields no tile groups.
  bool OnInitMidiFile(std::span<const std::uint8_t> byteMidi, std::int32_t _tickPerTile, bool _isMidiSound,
                      std::string_view ext);
  // The same build from an already converted song (kept in midiData).
  bool Build(MidiData midi, std::int32_t _tickPerTile, bool _isMidiSound);

  // Groups a time-sorted list by time into tiles, appending to list_group_notes; empties notes.
  // False when notes is empty (there is no first note to place).
  bool AutoGroupMidiNotes(NoteList& notes);
  // True when b starts no later than 0.07 s before main ends.
  static bool InsideNote(const NoteData& main, const NoteData& b);

  // Why the last OnInitMidiFile or Build failed; empty after a success.
  const std::string& LastError() const { return lastError_; }

  static constexpr float kGroupWindowOfTile = TilePlanner::kGroupWindowOfTile;
  static constexpr float kInsideNoteMargin = TilePlanner::kInsideNoteMargin;
  static constexpr float kMaxLeadingSilence = TilePlanner::kMaxLeadingSilence;
  static constexpr float kFirstNoteTime = TilePlanner::kFirstNoteTime;

 private:
  // Appends the planned tiles as groups of the notes refs[i] (the song's notes, indexed as planned,
  // timings[i] their times as planned).
  void AddGroups(const TilePlan& plan, std::span<const NoteRef* const> refs,
                 std::span<const NoteTiming> timings);
  bool Fail(std::string error);

  std::string lastError_;
};

}  // namespace game
