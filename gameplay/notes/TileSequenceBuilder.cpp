#include "gameplay/notes/TileSequenceBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/notes/MidiToNotes.h"
#include "platform/core/Log.h"

namespace game {

namespace {

// A start time and the note's place in its list: sorting these small records instead of the
// shared pointers keeps the comparisons in cache (a third of the build time on a million notes).
struct TimedIndex {
  float time;
  std::uint32_t index;
};

std::vector<TimedIndex> SortedByTime(const NoteList& notes) {
  std::vector<TimedIndex> order(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i)
    order[i] = TimedIndex{notes[i]->timeAppear, static_cast<std::uint32_t>(i)};
  // Stable: notes that start together keep the order of their tracks and of their note-offs.
  std::stable_sort(order.begin(), order.end(),
                   [](const TimedIndex& a, const TimedIndex& b) { return a.time < b.time; });
  return order;
}

void SortByTime(NoteList& notes) {
  NoteList sorted;
  sorted.reserve(notes.size());
  for (const TimedIndex& entry : SortedByTime(notes)) sorted.push_back(std::move(notes[entry.index]));
  notes = std::move(sorted);
}

// Ticks of a tile length, halves to the even neighbour. A length past the 32-bit range (only a
// JSON file with absurd times gets there) saturates rather than overflowing.
std::int32_t RoundTicks(float ticks) {
  const float rounded = std::nearbyint(ticks);
  if (std::isnan(rounded)) return 0;
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (rounded >= static_cast<float>(kMax)) return kMax;
  if (rounded <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

// The latest start at which a note still sounds with a tile whose main note is main.
float InsideLimit(const NoteData& main) {
  return main.timeAppear + main.duration - TileSequenceBuilder::kInsideNoteMargin;
}

}  // namespace

bool TileSequenceBuilder::OnInitMidiFile(std::span<const std::uint8_t> byteMidi, std::int32_t _tickPerTile,
                                         bool _isMidiSound, std::string_view ext) {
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
  tickDuration = midi.tickDuration;
  isMidiSound = _isMidiSound;
  // Below one tick a tile has no height and the grouping window no width (or a negative one,
  // which would never close a group).
  if (_tickPerTile < 1) return Fail(fmt::format("tickPerTile of {}; it must be at least 1", _tickPerTile));

  NoteList notes;
  if (isMidiSound) {
    notes = midi.CombieTrack();
  } else {
    const NoteList* mainTrack = midi.GetNoteDataOnTrack("main");
    if (mainTrack) engine::Log::Info(fmt::format("has main track : {}", mainTrack->size()));
    notes = (mainTrack && !mainTrack->empty()) ? *mainTrack : midi.CombieTrack();
  }
  SortByTime(notes);

  tickPerTile = _tickPerTile;
  engine::Log::Info(fmt::format("deltaTicksPerQuarterNote :: {}", deltaTicksPerQuarterNote));
  engine::Log::Info(fmt::format("tickPerTile : {}", tickPerTile));
  engine::Log::Info(fmt::format("BPM : {}", bpm));

  const auto trackCount = midi.tracks ? midi.tracks->size() : 0;
  if (!isMidiSound) {
    BuildPlain(notes);
  } else if (trackCount < 3 || midi.tracks->back().NoteCount() == 0) {
    if (!AutoGroupMidiNotes(notes)) return false;
  } else {
    BuildFromTileTrack(*midi.tracks);
  }
  if (list_group_notes.empty()) return Fail("the song has no notes to make tiles from");
  midiData = std::move(midi);
  return true;
}

void TileSequenceBuilder::BuildPlain(const NoteList& sorted) {
  list_group_notes.reserve(sorted.size());
  for (const NoteRef& note : sorted) {
    NoteGroup group(false);
    group.AddMainNote(note);
    list_group_notes.push_back(std::move(group));
  }
}

bool TileSequenceBuilder::AutoGroupMidiNotes(NoteList& notes) {
  if (notes.empty()) return Fail("no notes to group into tiles");
  const float time2BreakNote = tickDuration * static_cast<float>(tickPerTile) * kGroupWindowOfTile;

  const float earliest =
      (*std::min_element(notes.begin(), notes.end(), [](const NoteRef& a, const NoteRef& b) {
        return a->timeAppear < b->timeAppear;
      }))->timeAppear;
  if (earliest > kMaxLeadingSilence) {
    const float shift = earliest - kFirstNoteTime;
    for (const NoteRef& note : notes) note->timeAppear -= shift;
  }

  // The list is sorted, so the notes within the window of the earliest remaining one are always
  // the next run of the list: one pass instead of a filtered scan of the rest per group.
  //   A tile reaches up to the next one; the last keeps one tile's length.
  //   A group holding a short note (half a tile or less) gets a silent twin right after it, which
  //   the placement turns into a two-tile row; the last group never does. The twin shares the main
  //   note, so the length set when the next group is known is the twin's too.
  const std::int32_t shortNoteTicks = tickPerTile / 2;
  NoteData* previousMain = nullptr;
  list_group_notes.reserve(list_group_notes.size() + notes.size());
  for (std::size_t first = 0; first < notes.size();) {
    const float t0 = notes[first]->timeAppear;
    if (previousMain) {
      previousMain->duration = t0 - previousMain->timeAppear;
      previousMain->totalTick = RoundTicks(previousMain->duration / tickDuration);
    }
    NoteGroup group(true);
    NoteRef main = NoteData::GetNoteNormal(tickPerTile, tickDuration);
    main->timeAppear = t0;
    previousMain = main.get();
    group.AddMainNote(main);
    group.timeAppearGroup = t0;
    bool hasShortNote = false;
    std::size_t next = first;
    do {  // the first note always belongs to its own group
      hasShortNote = hasShortNote || notes[next]->totalTick <= shortNoteTicks;
      group.notes->push_back(notes[next++]);
    } while (next < notes.size() && notes[next]->IsSameTimeAppear(t0, time2BreakNote));
    list_group_notes.push_back(std::move(group));
    if (hasShortNote && next < notes.size()) list_group_notes.push_back(NoteGroup::CloneSilence(main));
    first = next;
  }
  notes.clear();
  engine::Log::Info(fmt::format("notes left after grouping : {}", notes.size()));
  return true;
}

void TileSequenceBuilder::BuildFromTileTrack(const std::vector<TrackData>& tracks) {
  std::size_t tileTrack = tracks.size() - 1;
  for (std::size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].trackName == "Note" || tracks[i].trackName == "View") tileTrack = i;

  NoteList tiles = tracks[tileTrack].notes ? *tracks[tileTrack].notes : NoteList{};
  SortByTime(tiles);
  NoteList pool;
  for (std::size_t i = 0; i < tracks.size(); ++i)
    if (i != tileTrack && tracks[i].notes)
      pool.insert(pool.end(), tracks[i].notes->begin(), tracks[i].notes->end());

  // Each tile takes the pool notes no earlier tile took that start by its InsideLimit. Every note
  // at or below the highest limit so far is taken, so with the pool in time order a tile's notes
  // are the next run of it, put back in pool order: n log n instead of a scan of the pool per tile.
  std::vector<TimedIndex> byTime = SortedByTime(pool);
  std::size_t taken = 0;
  list_group_notes.reserve(list_group_notes.size() + tiles.size());
  for (const NoteRef& tile : tiles) {
    NoteGroup group(true);
    group.AddMainNote(tile);
    const float limit = InsideLimit(*tile);
    std::size_t end = taken;
    while (end < byTime.size() && byTime[end].time <= limit) ++end;
    if (end > taken) {
      group.timeAppearGroup = byTime[taken].time;  // the earliest start among them
      const auto first = byTime.begin() + static_cast<std::ptrdiff_t>(taken);
      std::sort(first, byTime.begin() + static_cast<std::ptrdiff_t>(end),
                [](const TimedIndex& a, const TimedIndex& b) { return a.index < b.index; });
      group.notes->reserve(end - taken);
      for (std::size_t k = taken; k < end; ++k) group.notes->push_back(pool[byTime[k].index]);
      taken = end;
    }
    list_group_notes.push_back(std::move(group));
  }
}

bool TileSequenceBuilder::InsideNote(const NoteData& main, const NoteData& b) {
  return b.timeAppear <= InsideLimit(main);
}

bool TileSequenceBuilder::Fail(std::string error) {
  engine::Log::Error(error);
  lastError_ = std::move(error);
  list_group_notes.clear();
  return false;
}

}  // namespace game
