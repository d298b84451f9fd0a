#pragma once
// One converted song: tempo figures and the named tracks of notes, in file order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/notes/TilePlan.h"
#include "gameplay/notes/TrackData.h"

namespace game {

struct MidiData {
  std::string midName;           // left empty by the converters
  std::int32_t denominator = 2;  // time-signature denominator as a power of two (2 = quarters)
  std::int32_t beatsPerBar = 4;  // the time signature's numerator (beats of that denominator)
  std::int32_t bpm = 0;          // beats per minute, rounded half to even
  std::int32_t deltaTicksPerQuarterNote = 0;
  float tickDuration = 0.0f;                     // seconds per tick
  std::optional<std::vector<TrackData>> tracks;  // absent until the first AddTrack

  // Tracks with fewer notes than this (count-ins, markers, a lone chord) add nothing to CombieTrack.
  static constexpr int kMinNotesToCombine = static_cast<int>(TilePlanner::kMinNotesToCombine);

  // Appends, creating the list on first use.
  void AddTrack(TrackData trackData);
  // The notes of the first track named exactly trackName (case-sensitive); null when no track
  // matches or it has no note list.
  const NoteList* GetNoteDataOnTrack(std::string_view trackName) const;
  // Every note of the tracks with kMinNotesToCombine notes or more, tracks in file order and
  // each track's notes in its own order.
  NoteList CombieTrack() const;
  // The whole record as JSON text, for diagnostics.
  std::string ToString() const;
};

}  // namespace game
