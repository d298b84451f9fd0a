/*
 * Converts a note file, flattens its tracks into plain arrays, lets TilePlanner decide the tiles
 * by index, and turns that plan into NoteGroups. Three parallel arrays carry the notes: refs,
 * timings and durations share one index, which the plan's tiles and members refer back to. The
 * groups hold the song's own note objects, so a change to a note shows in both. A failed build
 * goes through Fail, which leaves no groups behind.
 */
#include "gameplay/notes/TileSequenceBuilder.h"

#include <fmt/format.h>

#include "gameplay/notes/MidiToNotes.h"
#include "platform/core/Log.h"

namespace game {

bool TileSequenceBuilder::OnInitMidiFile(std::span<const std::uint8_t> byteMidi, std::int32_t _tickPerTile,
                                         bool _isMidiSound, std::string_view ext) {
  // Cleared before converting, because Fail empties the groups but leaves midiData alone. If
  // conversion fails, bpm and the other fields keep their earlier values.
  list_group_notes.clear();
  midiData.reset();
  MidiToNotes::Result<MidiData> converted = MidiToNotes::ConvertNoteFile(byteMidi, ext);
  if (!converted) return Fail(std::move(converted.error));
  return Build(std::move(*converted.value), _tickPerTile, _isMidiSound);
}

bool TileSequenceBuilder::Build(MidiData midi, std::int32_t _tickPerTile, bool _isMidiSound) {
  lastError_.clear();
  list_group_notes.clear();
  midiData.reset();
  deltaTicksPerQuarterNote = midi.deltaTicksPerQuarterNote;
  bpm = midi.bpm;
  beatsPerBar = midi.beatsPerBar;
  tickDuration = midi.tickDuration;
  isMidiSound = _isMidiSound;
  // Below one tick a tile has no height and the grouping window no width (or a negative one,
  // which would never close a group).
  if (_tickPerTile < 1) return Fail(fmt::format("tickPerTile of {}; it must be at least 1", _tickPerTile));
  // Stored only once checked, so a rejected value leaves the previous tickPerTile in place.
  tickPerTile = _tickPerTile;
  engine::Log::Info(fmt::format("deltaTicksPerQuarterNote :: {}", deltaTicksPerQuarterNote));
  engine::Log::Info(fmt::format("tickPerTile : {}", tickPerTile));
  engine::Log::Info(fmt::format("BPM : {}", bpm));

  // The planner reads the notes' times as plain numbers; the groups share the very note objects.
  std::vector<const NoteRef*> refs;
  std::vector<NoteTiming> timings;
  std::vector<float> durations;  // a JSON note's length is its own, not its ticks
  std::vector<NoteTrackSpan> tracks;
  if (midi.tracks) {
    for (const TrackData& track : *midi.tracks) {
      // A track without a note list still gets an empty span, because the planner counts tracks:
      // the tile-track rule needs at least three, the last of them with notes.
      NoteTrackSpan& span =
          tracks.emplace_back(NoteTrackSpan{track.trackName, static_cast<std::uint32_t>(refs.size()), 0});
      if (track.notes)
        for (const NoteRef& note : *track.notes) {
          // The address of the song's own NoteRef, so midi must stay where it is until AddGroups
          // has copied what it needs.
          refs.push_back(&note);
          timings.push_back(NoteTiming{note->timeAppear, note->totalTick});
          durations.push_back(note->duration);
        }
      span.end = static_cast<std::uint32_t>(refs.size());
    }
  }
  TilePlan plan;
  std::string error;
  if (!TilePlanner::Plan(TilePlanner::Song{timings, tracks, tickDuration, durations}, tickPerTile,
                         isMidiSound, plan, error))
    return Fail(std::move(error));
  AddGroups(plan, refs, timings);
  // Moved last, as refs points into its note lists; a failed build therefore leaves midiData
  // empty.
  midiData = std::move(midi);
  return true;
}

// Uses the tickDuration and tickPerTile already in the fields, and does not sort: notes must come
// in time order. On an empty list Fail also drops groups added earlier.
bool TileSequenceBuilder::AutoGroupMidiNotes(NoteList& notes) {
  std::vector<const NoteRef*> refs;
  std::vector<NoteTiming> timings;
  std::vector<std::uint32_t> order;
  refs.reserve(notes.size());
  timings.reserve(notes.size());
  order.reserve(notes.size());
  for (const NoteRef& note : notes) {
    order.push_back(static_cast<std::uint32_t>(refs.size()));
    refs.push_back(&note);
    timings.push_back(NoteTiming{note->timeAppear, note->totalTick});
  }
  TilePlan plan;
  std::string error;
  if (!TilePlanner::AutoGroup(timings, std::move(order), tickDuration, tickPerTile, plan, error))
    return Fail(std::move(error));
  AddGroups(plan, refs, timings);
  // Only now, since refs points at this list's elements; the groups hold references of their own.
  notes.clear();
  return true;
}

void TileSequenceBuilder::AddGroups(const TilePlan& plan, std::span<const NoteRef* const> refs,
                                    std::span<const NoteTiming> timings) {
  // The grouped notes are shared with the song's tracks, so the cut silence shows there too.
  if (plan.shift != 0.0f)
    for (const std::uint32_t member : plan.members) (*refs[member])->timeAppear -= plan.shift;
  // Placeholder main notes live in one block that every group holding one shares.
  std::shared_ptr<std::vector<NoteData>> placeholders;
  if (!plan.placeholders.empty()) {
    // Sized once and never grown, so pointers to its elements stay valid.
    placeholders = std::make_shared<std::vector<NoteData>>(plan.placeholders.size());
    for (std::size_t i = 0; i < plan.placeholders.size(); ++i) {
      NoteData& note = (*placeholders)[i];
      note.pitch = 60;
      note.volume = 1.0f;
      note.timeAppear = plan.placeholders[i].timeAppear;
      note.duration = plan.placeholders[i].duration;
      note.totalTick = plan.placeholders[i].totalTick;
    }
  }
  list_group_notes.reserve(list_group_notes.size() + plan.tiles.size());
  for (std::size_t i = 0; i < plan.tiles.size(); ++i) {
    const TilePlan::Tile& tile = plan.tiles[i];
    if (plan.rule == TilePlan::Rule::OneTilePerNote) {
      NoteGroup group(false);
      group.AddMainNote(*refs[tile.main]);
      list_group_notes.push_back(std::move(group));
      continue;
    }
    // The NoteRef made from placeholders points at one note but shares ownership of the whole
    // block, which lives until the last group using it is gone.
    NoteRef main = plan.rule == TilePlan::Rule::AutoGroup ? NoteRef(placeholders, &(*placeholders)[tile.main])
                                                          : *refs[tile.main];
    // Tiles with firstMember 0, 3, 3 give the second tile the empty range 3 to 3: it is the twin
    // and repeats the main note of the tile before it.
    if (plan.IsSilentTwin(i)) {
      list_group_notes.push_back(NoteGroup::CloneSilence(main));
      continue;
    }
    NoteGroup group(true);
    group.AddMainNote(std::move(main));
    // timings still holds the starts from before the silence was cut. That does not matter here:
    // AutoGroup reads the shifted placeholder instead, and the other rules leave shift at 0.
    group.timeAppearGroup = plan.TimeAppearGroup(i, timings);
    const std::span<const std::uint32_t> members = plan.Members(i);
    group.notes->reserve(members.size());
    for (const std::uint32_t member : members) group.notes->push_back(*refs[member]);
    list_group_notes.push_back(std::move(group));
  }
}

// A main note at 2.0 s lasting 0.5 s takes b up to 2.43 s. PlanTileTrack works out the same limit
// itself, so the two must change together.
bool TileSequenceBuilder::InsideNote(const NoteData& main, const NoteData& b) {
  return b.timeAppear <= main.timeAppear + main.duration - kInsideNoteMargin;
}

bool TileSequenceBuilder::Fail(std::string error) {
  engine::Log::Error(error);
  lastError_ = std::move(error);
  list_group_notes.clear();
  return false;
}

}  // namespace game
