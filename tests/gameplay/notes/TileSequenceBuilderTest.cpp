/*
 * Checks how a song's notes become groups, one for each tile. Build makes one tile per note for a
 * backing-track song; when the notes themselves sound, it follows a track named Note or View, or
 * else leaves the work to AutoGroupMidiNotes, which groups by start time. Songs are mostly built
 * in memory by the helpers, with one fixed tick length. Notes are shared pointers, so comparing
 * them checks that it is the same object, and a change to a note shows in every list that holds
 * it. The last test compares the builder with slow, literal versions of both sounding rules on
 * random songs.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "gameplay/notes/TileSequenceBuilder.h"
#include "platform/core/Log.h"
#include "tests/support/MidiBytes.h"

namespace {

using game::MidiData;
using game::NoteData;
using game::NoteGroup;
using game::NoteList;
using game::NoteRef;
using game::TileSequenceBuilder;
using game::TrackData;
using testing_midi::MidiFileBytes;
using testing_midi::TrackBytes;

constexpr float kTick = 0.5f / 480.0f;  // 120 BPM at 480 ticks per quarter note

// Duration is derived from the ticks so that the two agree. The default of 300 ticks is more than
// half of a 480-tick tile, so such a note adds no silent twin in the grouping tests that use tiles
// up to that size.
NoteRef Note(float timeAppear, int ticks = 300, int pitch = 60) {
  auto note = std::make_shared<NoteData>();
  note->pitch = static_cast<std::uint8_t>(pitch);
  note->timeAppear = timeAppear;
  note->totalTick = ticks;
  note->duration = static_cast<float>(ticks) * kTick;
  note->volume = 1.0f;
  return note;
}

// An empty list leaves the track without a note list, the same state as a track that never
// received a note.
TrackData Track(const char* name, NoteList notes) {
  TrackData track;
  track.trackName = name;
  if (!notes.empty()) track.notes = std::move(notes);
  return track;
}

MidiData Song(std::vector<TrackData> tracks) {
  MidiData midi;
  midi.bpm = 120;
  midi.deltaTicksPerQuarterNote = 480;
  midi.tickDuration = kTick;
  for (TrackData& track : tracks) midi.AddTrack(std::move(track));
  return midi;
}

// Each start is computed from its index instead of by adding up steps, so rounding errors do not
// accumulate.
NoteList Spread(int count, float from, float step) {
  NoteList notes;
  for (int i = 0; i < count; ++i) notes.push_back(Note(from + step * static_cast<float>(i)));
  return notes;
}

TEST(TileSequenceBuilder, BackingTrackSongTakesOneTilePerNoteOfTheMainTrack) {
  // The main track is picked by its name although it has only two notes and the other track has
  // twelve; the limit of ten notes does not apply to it. Its notes are out of order to show the
  // sorting.
  NoteList main = {Note(2.0f), Note(1.0f)};
  TileSequenceBuilder builder;
  engine::LogCapture log;
  ASSERT_TRUE(builder.Build(Song({Track("other", Spread(12, 0.0f, 0.1f)), Track("main", main)}), 96, false));
  EXPECT_TRUE(log.Contains("has main track : 2"));
  EXPECT_TRUE(log.Contains("tickPerTile : 96"));
  EXPECT_TRUE(log.Contains("BPM : 120"));
  EXPECT_FALSE(builder.isMidiSound);
  EXPECT_EQ(builder.tickPerTile, 96);
  ASSERT_EQ(builder.list_group_notes.size(), 2u);
  EXPECT_EQ(builder.list_group_notes[0].mainNote, main[1]);  // sorted by start
  EXPECT_EQ(builder.list_group_notes[1].mainNote, main[0]);
  // With a backing track the tiles carry no sounds: the note list is absent, not empty, and the
  // group time stays 0.
  for (const NoteGroup& group : builder.list_group_notes) {
    EXPECT_FALSE(group.notes);
    EXPECT_EQ(group.timeAppearGroup, 0.0f);
  }
}

TEST(TileSequenceBuilder, BackingTrackSongWithAnEmptyMainTrackMergesTheLargerTracks) {
  // Track a starts 0.05 s after b, so a sorted merge has to begin with b although a comes first in
  // the song. The third list has nine notes, one too few to be merged, which leaves 20.
  const NoteList a = Spread(10, 0.05f, 1.0f), b = Spread(10, 0.0f, 1.0f), small = Spread(9, 0.0f, 0.1f);
  TileSequenceBuilder builder;
  ASSERT_TRUE(
      builder.Build(Song({Track("main", {}), Track("a", a), Track("b", b), Track("c", small)}), 48, false));
  ASSERT_EQ(builder.list_group_notes.size(), 20u);
  EXPECT_EQ(builder.list_group_notes[0].mainNote, b[0]);
  EXPECT_EQ(builder.list_group_notes[1].mainNote, a[0]);
}

TEST(TileSequenceBuilder, EqualStartsKeepTrackOrder) {
  NoteList a = Spread(10, 0.0f, 1.0f), b = Spread(10, 0.0f, 1.0f);
  TileSequenceBuilder builder;
  ASSERT_TRUE(builder.Build(Song({Track("a", a), Track("b", b)}), 48, false));
  // At each second the note of track a has to come before that of b, so the two tracks alternate
  // in the result.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(builder.list_group_notes[2 * i].mainNote, a[i]);
    EXPECT_EQ(builder.list_group_notes[2 * i + 1].mainNote, b[i]);
  }
}

TEST(AutoGroupMidiNotes, GroupsByWindowAndStretchesTilesToTheNext) {
  struct Case {
    int tickPerTile;
    std::vector<std::vector<int>> groups;  // indices into the notes
    std::vector<int> mainTicks;
  };
  // The window is 0.8 of a tile, measured from the first note of a group and not from the previous
  // note. With 480 ticks it is 0.4 s: 0.3 joins 0.0, 0.45 opens a group, and 0.9 is 0.45 s later
  // and opens another. A tile lasts until the next group starts, 0.45 s or 432 ticks, and the last
  // one keeps the full tile length.
  const Case cases[] = {
      {480, {{0, 1}, {2}, {3}}, {432, 432, 480}},  // window 0.4 s
      {240, {{0}, {1, 2}, {3}}, {288, 576, 240}},  // window 0.2 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tickPerTile);
    const NoteList source = {Note(0.0f), Note(0.3f), Note(0.45f), Note(0.9f)};
    TileSequenceBuilder builder;
    builder.tickDuration = kTick;
    builder.tickPerTile = c.tickPerTile;
    // The builder empties the list it is given, so it gets a copy, while source keeps the notes
    // for the checks.
    NoteList notes = source;
    ASSERT_TRUE(builder.AutoGroupMidiNotes(notes));
    EXPECT_TRUE(notes.empty());
    ASSERT_EQ(builder.list_group_notes.size(), c.groups.size());
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      const NoteGroup& group = builder.list_group_notes[g];
      const float start = source[c.groups[g][0]]->timeAppear;
      ASSERT_TRUE(group.notes);
      ASSERT_EQ(group.notes->size(), c.groups[g].size());
      for (std::size_t k = 0; k < c.groups[g].size(); ++k)
        EXPECT_EQ((*group.notes)[k], source[c.groups[g][k]]);
      EXPECT_EQ(group.timeAppearGroup, start);
      // The main note is a new one at the group's start, with pitch 60 and volume 1, whatever the
      // notes of the group are.
      EXPECT_EQ(group.mainNote->timeAppear, start);
      EXPECT_EQ(group.mainNote->pitch, 60);
      EXPECT_EQ(group.mainNote->volume, 1.0f);
      EXPECT_EQ(group.mainNote->totalTick, c.mainTicks[g]);
    }
    // The first group starts at 0, so its length equals the start of the second group.
    EXPECT_EQ(builder.list_group_notes[0].mainNote->duration, source[c.groups[1][0]]->timeAppear);
    EXPECT_EQ(builder.list_group_notes.back().mainNote->duration, static_cast<float>(c.tickPerTile) * kTick);
  }
}

TEST(AutoGroupMidiNotes, MovesALongLeadingSilenceToOneSecond) {
  struct Case {
    float first;
    float shift;
  };
  // A first note at 3.0 s stays where it is, while one at 3.5 s is moved by 2.5 s, so that it
  // starts at 1 s. All later notes move by the same amount and keep their distance.
  for (const Case c : {Case{5.0f, 4.0f}, Case{3.0f, 0.0f}, Case{3.5f, 2.5f}}) {
    SCOPED_TRACE(c.first);
    NoteList notes = {Note(c.first), Note(c.first + 2.0f)};
    // Copies the pointers only, so the moved times can be read here after the builder has emptied
    // notes.
    const NoteList kept = notes;
    TileSequenceBuilder builder;
    builder.tickDuration = kTick;
    ASSERT_TRUE(builder.AutoGroupMidiNotes(notes));
    EXPECT_EQ(kept[0]->timeAppear, c.first - c.shift);  // the shared note itself moves
    EXPECT_EQ(kept[1]->timeAppear, (c.first + 2.0f) - c.shift);
    EXPECT_EQ(builder.list_group_notes[0].timeAppearGroup, c.first - c.shift);
  }
}

TEST(AutoGroupMidiNotes, AShortNoteGivesItsGroupASilentTwinExceptTheLast) {
  // tickPerTile 48: half a tile is 24 ticks.
  NoteList notes = {Note(0.0f, 24), Note(1.0f, 25), Note(2.0f, 300), Note(2.0f, 10), Note(3.0f, 1)};
  // The limit is inclusive: 24 ticks give a twin and 25 do not. At 2.0 the note of 10 ticks is
  // enough, although the other note of that group is long. The note of 1 tick is in the last
  // group, which gets no twin.
  TileSequenceBuilder builder;
  builder.tickDuration = kTick;
  builder.tickPerTile = 48;
  ASSERT_TRUE(builder.AutoGroupMidiNotes(notes));
  const auto& groups = builder.list_group_notes;
  ASSERT_EQ(groups.size(), 6u);  // {0} twin {1} {2, 2} twin {3}
  // Positions in the final list, where each twin directly follows the group it belongs to and
  // pushes the later groups back by one.
  const int twins[] = {1, 4};
  for (int twin : twins) {
    SCOPED_TRACE(twin);
    EXPECT_EQ(groups[twin].mainNote, groups[twin - 1].mainNote);  // same object: same row and length
    ASSERT_TRUE(groups[twin].notes);
    // The twin's list exists but is empty, unlike a backing-track group, which has no list at all.
    EXPECT_TRUE(groups[twin].notes->empty());
    EXPECT_EQ(groups[twin].timeAppearGroup, groups[twin - 1].mainNote->timeAppear);
  }
  EXPECT_EQ(groups[2].notes->size(), 1u);
  EXPECT_EQ(groups[3].notes->size(), 2u);
  EXPECT_EQ(groups[5].notes->size(), 1u);
}

TEST(AutoGroupMidiNotes, AnEmptyListFails) {
  TileSequenceBuilder builder;
  // An empty list is reported as a failure instead of as a success with no tiles.
  NoteList none;
  EXPECT_FALSE(builder.AutoGroupMidiNotes(none));
  EXPECT_TRUE(builder.list_group_notes.empty());
}

TEST(InsideNote, EndsSeventyMillisecondsBeforeTheMainNoteEnds) {
  NoteData main;
  main.timeAppear = 1.0f;
  main.duration = 0.5f;
  NoteData b;
  // The limit is 1.0 + 0.5 - 0.07 = 1.43 s, and a start exactly on it still counts. There is no
  // lower limit: a note at 0.0, long before the main note, is inside too, which is how a tile also
  // picks up sounds that come before it.
  for (const auto& [start, inside] :
       {std::pair{1.43f, true}, {1.0f + 0.5f - 0.07f, true}, {1.431f, false}, {0.0f, true}}) {
    b.timeAppear = start;
    EXPECT_EQ(TileSequenceBuilder::InsideNote(main, b), inside) << start;
  }
}

TEST(TileTrackRule, TilesFollowTheViewTrackAndSoundTheNotesUnderThem) {
  // The tiles are listed out of order; the builder takes them by start time, and that order
  // decides which tile gets a sound first.
  const NoteList view = {Note(1.0f, 480), Note(0.0f, 480), Note(2.0f, 96)};  // 0.5 s, 0.5 s, 0.1 s long
  const NoteList piano = {Note(0.2f), Note(0.43f), Note(0.44f), Note(1.9f), Note(2.5f)};
  const NoteList bass = {Note(0.1f), Note(1.0f), Note(2.02f)};
  TileSequenceBuilder builder;
  ASSERT_TRUE(builder.Build(
      Song({Track("tempo", {}), Track("View", view), Track("piano", piano), Track("bass", bass)}), 48, true));
  const auto& groups = builder.list_group_notes;
  ASSERT_EQ(groups.size(), 3u);
  // Each tile takes from the sounds that earlier tiles left over. Inside a group they stay in
  // track order, so piano[0] at 0.2 s stands before bass[0] at 0.1 s.
  const std::vector<std::pair<NoteRef, NoteList>> expected = {
      {view[1], {piano[0], piano[1], bass[0]}},  // ends at 0.5: up to 0.43 s
      {view[0], {piano[2], bass[1]}},            // ends at 1.5: what is left up to 1.43 s
      {view[2], {piano[3], bass[2]}},            // ends at 2.1: up to 2.03 s; 2.5 never sounds
  };
  // The group time is the earliest start among its sounds, not the start of the tile: the first
  // tile starts at 0.0 but its group at 0.1, and the second starts at 1.0 but its group at 0.44.
  const float starts[] = {0.1f, 0.44f, 1.9f};
  for (std::size_t g = 0; g < expected.size(); ++g) {
    SCOPED_TRACE(g);
    // The tile is the note of the view track itself, not a new note as in automatic grouping.
    EXPECT_EQ(groups[g].mainNote, expected[g].first);
    EXPECT_EQ(*groups[g].notes, expected[g].second);
    EXPECT_EQ(groups[g].timeAppearGroup, starts[g]);
    EXPECT_EQ(groups[g].mainNote->totalTick, expected[g].first->totalTick);  // no length recomputation
  }
}

TEST(TileTrackRule, TheLastTrackNamedNoteOrViewIsTheTileTrackAndTwoTracksGroupAutomatically) {
  const NoteList note = Spread(3, 0.0f, 1.0f), view = Spread(2, 0.0f, 1.0f), extra = Spread(4, 0.0f, 0.5f);
  TileSequenceBuilder builder;
  // Both names fit, and the later track wins: three tiles from "Note", not two from "View".
  ASSERT_TRUE(builder.Build(Song({Track("View", view), Track("Note", note), Track("x", extra)}), 48, true));
  ASSERT_EQ(builder.list_group_notes.size(), 3u);
  EXPECT_EQ(builder.list_group_notes[0].mainNote, note[0]);
  EXPECT_EQ(builder.list_group_notes[0].notes->front(), view[0]);  // the other "View" track is a sound track

  // Two tracks: automatic grouping whatever the names (both have 10 notes, so both are combined).
  ASSERT_TRUE(builder.Build(
      Song({Track("View", Spread(10, 0.0f, 1.0f)), Track("Note", Spread(10, 0.0f, 1.0f))}), 48, true));
  // Both tracks have a note at each full second, which gives ten groups of two. The three groups
  // of the previous Build are gone, so a builder can be used again.
  ASSERT_EQ(builder.list_group_notes.size(), 10u);
  EXPECT_EQ(builder.list_group_notes[0].notes->size(), 2u);
  EXPECT_EQ(builder.list_group_notes[0].mainNote->pitch, 60);
  EXPECT_EQ(builder.list_group_notes[0].mainNote->timeAppear, 0.0f);

  // Three tracks whose last is empty: automatic grouping as well.
  ASSERT_TRUE(builder.Build(Song({Track("a", Spread(10, 0.0f, 1.0f)), Track("View", view), Track("c", {})}),
                            48, true));
  // One group for each second of track "a". Had the "View" track been followed, there would be
  // only two.
  EXPECT_EQ(builder.list_group_notes.size(), 10u);
}

TEST(TileSequenceBuilder, ASongWithoutTilesFailsAndKeepsNoGroups) {
  struct Case {
    const char* name;
    MidiData midi;
    int tickPerTile;
    bool isMidiSound;
    const char* error;
  };
  // Not const, because each song is moved into Build. The tile-track case shows that a track named
  // "View" is chosen even when it is empty; the builder does not go on to automatic grouping.
  Case cases[] = {
      {"tracks of 9 notes, notes sound", Song({Track("a", Spread(9, 0.0f, 1.0f))}), 48, true,
       "no notes to group into tiles: every track has fewer than 10 notes"},
      {"tracks of 9 notes, backing track",
       Song({Track("a", Spread(9, 0.0f, 1.0f)), Track("b", Spread(2, 0, 1))}), 48, false,
       "no notes to make tiles from: every track has fewer than 10 notes"},
      {"no notes, backing track", Song({Track("a", {})}), 48, false, "no notes to make tiles"},
      {"empty tile track",
       Song({Track("View", {}), Track("b", Spread(3, 0.0f, 1.0f)), Track("c", Spread(3, 0.0f, 1.0f))}), 48,
       true, "no notes to make tiles"},
      {"tickPerTile 0", Song({Track("a", Spread(10, 0.0f, 1.0f))}), 0, true, "tickPerTile of 0"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileSequenceBuilder builder;
    // Puts in a leftover group, so the check below shows that a failed Build clears the list and
    // does not merely leave it untouched.
    builder.list_group_notes.emplace_back(true);
    EXPECT_FALSE(builder.Build(std::move(c.midi), c.tickPerTile, c.isMidiSound));
    EXPECT_TRUE(builder.list_group_notes.empty());
    EXPECT_NE(builder.LastError().find(c.error), std::string::npos) << builder.LastError();
  }
}

TEST(TileSequenceBuilder, OnInitMidiFileConvertsByExtension) {
  TrackBytes track;
  // The notes start 480 ticks apart: 10 ticks on, then 470 of silence. The window is 0.8 * 480 =
  // 384 ticks, so each note gets its own group, and 10 ticks is below half a tile, which adds nine
  // twins to the ten groups.
  for (int i = 0; i < 10; ++i) track.On(i ? 470 : 0, 60).Off(10, 60);
  const testing_midi::Bytes midi = MidiFileBytes({track.End()}, 0);
  TileSequenceBuilder builder;
  ASSERT_TRUE(builder.OnInitMidiFile(midi, 480, true, ".mid")) << builder.LastError();
  EXPECT_EQ(builder.list_group_notes.size(), 19u);  // ten 10-tick notes: a twin after each but the last
  EXPECT_EQ(builder.deltaTicksPerQuarterNote, 480);
  ASSERT_TRUE(builder.midiData);

  // Ten notes are the fewest that give tiles here, because the track made from JSON has no name
  // and so is not a main track. The doubled braces in the next line are how fmt writes a single
  // one.
  std::string json = R"({"BPM": 60, "notes": [{"timeAppear": 0})";
  for (int i = 1; i < 10; ++i) json += fmt::format(R"(, {{"timeAppear": {}, "totalTick": 480}})", i);
  json += "]}";
  ASSERT_TRUE(builder.OnInitMidiFile(
      std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), 480, false, ".json"))
      << builder.LastError();
  EXPECT_EQ(builder.list_group_notes.size(), 10u);
  EXPECT_EQ(builder.tickDuration, 60.0f / (60.0f * 480.0f));

  // The extension is compared with its case, and anything but ".json" is read as MIDI. The failed
  // call must also drop the groups and the song of the successful one before it.
  EXPECT_FALSE(
      builder.OnInitMidiFile(std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), 480,
                             false, ".JSON"));  // read as MIDI: refused
  EXPECT_TRUE(builder.list_group_notes.empty());
  EXPECT_FALSE(builder.midiData);
}

// The rules as literally described: repeated filtered scans of the remaining notes. The builder
// must give the very same groups without the quadratic work.
std::vector<NoteGroup> LiteralAutoGroups(NoteList notes, int tickPerTile) {
  const float window = kTick * static_cast<float>(tickPerTile) * 0.8f;
  std::vector<NoteGroup> groups;
  // The first note is at t0 itself and always falls inside the window, so each round takes at
  // least one note away and the loop ends. Both halves of the split keep the order of the notes.
  while (!notes.empty()) {
    const float t0 = notes.front()->timeAppear;
    NoteGroup group(true);
    NoteList rest;
    for (const NoteRef& n : notes) (n->IsSameTimeAppear(t0, window) ? *group.notes : rest).push_back(n);
    // A fresh main note one tile long; that length stays only on the last group, as the next loop
    // stretches the others.
    group.mainNote = NoteData::GetNoteNormal(tickPerTile, kTick);
    group.mainNote->timeAppear = t0;
    group.timeAppearGroup = t0;
    groups.push_back(group);
    notes = rest;
  }
  // Lengths have to be set before the twins are added. A twin shares its main note with the group
  // before it, so the distance between the two would come out as 0.
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    groups[i].mainNote->duration = groups[i + 1].mainNote->timeAppear - groups[i].mainNote->timeAppear;
    groups[i].mainNote->totalTick = static_cast<int>(std::nearbyint(groups[i].mainNote->duration / kTick));
  }
  // The size is read again in each round because inserting makes the list grow. A new twin is
  // visited next, but its empty list has no short note, so it gets no twin of its own. The last
  // group is not visited.
  for (std::size_t i = 0; i < groups.size() - 1; ++i)
    if (groups[i].notes && std::any_of(groups[i].notes->begin(), groups[i].notes->end(),
                                       [&](const NoteRef& n) { return n->totalTick <= tickPerTile / 2; }))
      groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    NoteGroup::CloneSilence(groups[i].mainNote));
  return groups;
}

std::vector<NoteGroup> LiteralTileTrackGroups(NoteList tiles, NoteList pool) {
  std::stable_sort(tiles.begin(), tiles.end(),
                   [](const NoteRef& a, const NoteRef& b) { return a->timeAppear < b->timeAppear; });
  std::vector<NoteGroup> groups;
  // What a tile does not take goes back to the pool for the next one. Notes that start too late
  // for the last tile are in no group.
  for (const NoteRef& tile : tiles) {
    NoteGroup group(true);
    group.mainNote = tile;
    NoteList rest;
    for (const NoteRef& n : pool)
      (TileSequenceBuilder::InsideNote(*tile, *n) ? *group.notes : rest).push_back(n);
    pool = rest;
    // The first note sets the time unconditionally and later ones can only lower it. A tile
    // without sounds keeps the group's initial time.
    for (const NoteRef& n : *group.notes)
      if (n == group.notes->front() || n->timeAppear < group.timeAppearGroup)
        group.timeAppearGroup = n->timeAppear;
    groups.push_back(group);
  }
  return groups;
}

// A different number of groups ends only this function, not the test that called it, so the random
// rounds go on.
void ExpectSameGroups(const std::vector<NoteGroup>& actual, const std::vector<NoteGroup>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].timeAppearGroup, expected[i].timeAppearGroup);
    EXPECT_EQ(actual[i].mainNote->timeAppear, expected[i].mainNote->timeAppear);
    EXPECT_EQ(actual[i].mainNote->totalTick, expected[i].mainNote->totalTick);
    EXPECT_EQ(actual[i].mainNote->duration, expected[i].mainNote->duration);
    EXPECT_EQ(actual[i].notes, expected[i].notes);
    // In automatic grouping each side makes its own main notes, so their addresses cannot be
    // compared across the two lists. Instead, a group has to share its main note with the one
    // before it on both sides or on neither, which is what marks a twin.
    if (i > 0) {
      EXPECT_EQ(actual[i].mainNote == actual[i - 1].mainNote,
                expected[i].mainNote == expected[i - 1].mainNote);
    }
  }
}

TEST(TileSequenceBuilder, GivesTheSameGroupsAsTheLiteralRulesOnRandomSongs) {
  // The fixed seed repeats the same songs on each run, so a failing round can be found again by
  // its number.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Lengths of 1 to 400 ticks fall on both sides of half a tile, which is 12 to 480 ticks for
    // the tile sizes drawn below.
    std::uniform_int_distribution<int> tick(0, 20000), length(1, 400), count(1, 300);
    const auto randomNotes = [&](int n) {
      NoteList notes;
      for (int i = 0; i < n; ++i)
        notes.push_back(Note(static_cast<float>(tick(random)) * kTick, length(random)));
      return notes;
    };
    const int tickPerTile = std::uniform_int_distribution<int>(24, 960)(random);

    // Both sides get the same list, sorted by start, since the literal rule opens each group with
    // the front note of what is left.
    NoteList notes = randomNotes(count(random));
    std::stable_sort(notes.begin(), notes.end(),
                     [](const NoteRef& a, const NoteRef& b) { return a->timeAppear < b->timeAppear; });
    TileSequenceBuilder builder;
    builder.tickDuration = kTick;
    builder.tickPerTile = tickPerTile;
    // The builder empties this copy; notes still holds the same objects for the literal rule.
    NoteList input = notes;
    ASSERT_TRUE(builder.AutoGroupMidiNotes(input));
    // The builder has already moved a long leading silence on the shared notes; the literal rule
    // then sees the moved times and moves nothing more.
    ExpectSameGroups(builder.list_group_notes, LiteralAutoGroups(notes, tickPerTile));

    const NoteList tiles = randomNotes(count(random)), a = randomNotes(count(random)),
                   b = randomNotes(count(random));
    // The sounds are pooled in track order, a before b, as in the song below, because the order
    // inside a group is compared too.
    NoteList pool = a;
    pool.insert(pool.end(), b.begin(), b.end());
    // Three tracks, one of them named "Note" and the last one not empty, so Build follows the tile
    // track and does not group automatically.
    ASSERT_TRUE(builder.Build(Song({Track("a", a), Track("Note", tiles), Track("b", b)}), tickPerTile, true));
    ExpectSameGroups(builder.list_group_notes, LiteralTileTrackGroups(tiles, pool));
  }
}

}  // namespace
