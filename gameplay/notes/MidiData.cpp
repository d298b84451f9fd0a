/*
 * Stores a song's tracks, looks one up by name, merges the larger ones and writes the record as
 * JSON text. An absent track list is handled apart from an empty one throughout.
 */
#include "gameplay/notes/MidiData.h"

#include <fmt/format.h>

#include "gameplay/notes/NoteJson.h"

namespace game {

void MidiData::AddTrack(TrackData trackData) {
  if (!tracks) tracks.emplace();
  tracks->push_back(std::move(trackData));
}

const NoteList* MidiData::GetNoteDataOnTrack(std::string_view trackName) const {
  if (!tracks) return nullptr;
  // The search ends at the first name match, even when that track has no note list and a later
  // namesake has one.
  for (const TrackData& track : *tracks)
    if (track.trackName == trackName) return track.notes ? &*track.notes : nullptr;
  return nullptr;
}

NoteList MidiData::CombieTrack() const {
  NoteList combined;
  if (!tracks) return combined;
  for (const TrackData& track : *tracks)
    if (track.NoteCount() >= kMinNotesToCombine)
      combined.insert(combined.end(), track.notes->begin(), track.notes->end());
  return combined;
}

std::string MidiData::ToString() const {
  std::string out = "{\"midName\": ";
  NoteJson::AppendString(out, midName);
  out += fmt::format(
      ", \"denominator\": {}, \"bpm\": {}, \"deltaTicksPerQuarterNote\": {}, \"tickDuration\": ", denominator,
      bpm, deltaTicksPerQuarterNote);
  NoteJson::AppendFloat(out, tickDuration);
  out += ", \"tracks\": ";
  // An absent list prints as null, an empty one as [].
  if (!tracks) {
    out += "null}";
    return out;
  }
  out += '[';
  for (std::size_t i = 0; i < tracks->size(); ++i) {
    const TrackData& track = (*tracks)[i];
    if (i) out += ", ";
    out += "{\"trackName\": ";
    NoteJson::AppendString(out, track.trackName);
    out += ", \"notes\": ";
    NoteJson::AppendNotes(out, track.notes ? &*track.notes : nullptr);
    out += '}';
  }
  out += "]}";
  return out;
}

}  // namespace game
