/*
 * Feeds MIDI bytes and JSON text to the converter and checks the notes, timings and refusals that
 * come back. A MIDI case assembles its tracks with TrackBytes, wraps them with MidiFileBytes and
 * hands the bytes to Midi2Notes or ReadMidiNotes, while a JSON case passes literal text to
 * Json2Notes. A result holds either a value or an error text, and a refusal is recognised by a
 * fragment of that text. Most expected floats are worked out with single-precision expressions and
 * compared exactly, so the order of operations in them matters. The MidiData tests look at merging
 * tracks, finding them by name and the text form.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/notes/MidiToNotes.h"
#include "platform/core/Log.h"
#include "tests/support/MidiBytes.h"

namespace {

using game::MidiData;
using game::MidiToNotes;
using game::NoteList;
using testing_midi::MidiFileBytes;
using testing_midi::TrackBytes;

// A refusal is recorded with its error text but does not end the test, because an ASSERT cannot be
// used in a function that returns a value. The caller then gets a default MidiData, so a test that
// goes into the tracks should assert on them first.
MidiData ConvertOk(const testing_midi::Bytes& bytes) {
  MidiToNotes::Result<MidiData> result = MidiToNotes::Midi2Notes(bytes);
  EXPECT_TRUE(result) << result.error;
  return result ? std::move(*result.value) : MidiData{};
}

TEST(MidiToNotes, TempoAndTimeSignatureGiveBpmAndTickDuration) {
  struct Case {
    const char* name;
    int tempo;      // microseconds per quarter note; 0: no tempo event
    int exponent;   // time-signature denominator exponent; -1: no time signature
    int numerator;  // its beats a bar (4 without one)
    int division;
    int bpm;
    const char* loggedBpm;
  };
  // The beat rate is 60,000,000 / tempo, scaled by 2^exponent / 4: a tempo of 500000 with exponent
  // 3 gives 120 * 8 / 4 = 240. The numerator has no part in it, so three-four stays at 120.
  // Exponent 7 scales by 32, which brings the very slow tempos of the last two cases onto a half.
  // The bpm field goes to the even neighbour there, 120.5 to 120 and 121.5 to 122, while the log
  // keeps the fraction.
  const Case cases[] = {
      {"no tempo, no signature", 0, -1, 4, 480, 120, "midi bpm :: 120"},
      {"500000 us", 500000, -1, 4, 480, 120, "midi bpm :: 120"},
      {"eighth-note signature doubles the beats", 500000, 3, 6, 480, 240, "midi bpm :: 240"},
      {"three-four", 500000, 2, 3, 480, 120, "midi bpm :: 120"},
      {"461538 us", 461538, -1, 4, 96, 130, "midi bpm :: 130.0001"},
      {"120.5 rounds down to even", 15933610, 7, 4, 480, 120, "midi bpm :: 120.5"},
      {"121.5 rounds up to even", 15802469, 7, 4, 480, 122, "midi bpm :: 121.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackBytes track;
    if (c.exponent >= 0) track.TimeSignature(0, c.numerator, c.exponent);
    if (c.tempo)
      track.Tempo(0, static_cast<std::uint32_t>(c.tempo))
          .Tempo(100, 250000);  // the later one counts for nothing
    track.End();
    // Has to exist before the conversion, since the bpm line is logged while the bytes are
    // converted.
    engine::LogCapture log;
    const MidiData midi = ConvertOk(MidiFileBytes({track}, 0, c.division));
    // Without a tempo event a quarter note lasts 500000 microseconds, the MIDI default of 120 a
    // minute.
    const float microseconds = c.tempo ? static_cast<float>(c.tempo) : 500000.0f;
    EXPECT_EQ(midi.bpm, c.bpm);
    // An exact comparison: dividing once by the product of both divisors could round to a
    // different last bit.
    EXPECT_EQ(midi.tickDuration, microseconds / 1000000.0f / static_cast<float>(c.division));
    // The exponent is stored as it stands in the event, so 3 means an eighth note; without a
    // signature it is 2, a quarter note.
    EXPECT_EQ(midi.denominator, c.exponent >= 0 ? c.exponent : 2);
    EXPECT_EQ(midi.beatsPerBar, c.numerator);
    EXPECT_EQ(midi.deltaTicksPerQuarterNote, c.division);
    EXPECT_TRUE(log.Contains(c.loggedBpm));
  }
}

// A note-off closes the newest open note of its key. The key-60 notes start at ticks 0 and 10; the
// off at tick 20 closes the one from 10 after 10 ticks, and the off at tick 30 closes the one from
// 0 after 30 ticks.
TEST(MidiToNotes, PairsNotesLastInFirstOutAcrossChannels) {
  TrackBytes track;
  track.Name("Piano").On(0, 60, 127).On(10, 60, 58).Off(10, 60).Off(10, 60);  // overlapping, one key
  track.On(0, 62, 100, 1).Off(5, 62, 9);                                      // channels do not matter
  track.On(0, 64).Event(7, {0x90, 64, 0});                                    // velocity 0 ends a note
  track.Event(0, {0xB0, 64, 127}).On(0, 65).End();                            // never closed: no note
  const MidiData midi = ConvertOk(MidiFileBytes({track}, 0));
  ASSERT_TRUE(midi.tracks);
  ASSERT_EQ(midi.tracks->size(), 1u);
  EXPECT_EQ((*midi.tracks)[0].trackName, "Piano");
  const NoteList& notes = *(*midi.tracks)[0].notes;
  struct Expected {
    int pitch, startTick, ticks;
    float volume;
  };
  // Notes stand in the order they close, so the one from tick 10 comes before the one from tick 0.
  // Volume is velocity / 116: 58 gives 0.5, and 127 gives more than 1, so a volume is not limited
  // to 1. Key 65 is missing because it is never closed.
  const Expected expected[] = {{60, 10, 10, 0.5f},
                               {60, 0, 30, 127.0f / 116.0f},
                               {62, 30, 5, 100.0f / 116.0f},
                               {64, 35, 7, 100.0f / 116.0f}};
  ASSERT_EQ(notes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notes[i]->pitch, expected[i].pitch);
    // Start and length are each a tick count times the tick length. A length taken as the
    // difference of two float times could miss this exact comparison.
    EXPECT_EQ(notes[i]->timeAppear, static_cast<float>(expected[i].startTick) * midi.tickDuration);
    EXPECT_EQ(notes[i]->duration, static_cast<float>(expected[i].ticks) * midi.tickDuration);
    EXPECT_EQ(notes[i]->totalTick, expected[i].ticks);
    EXPECT_EQ(notes[i]->volume, expected[i].volume);
  }
  // A literal value, so that the divisor is also checked without the fraction used in the table
  // above.
  EXPECT_NEAR(notes[1]->volume, 1.0948f, 1e-4f);
}

// The tool counts tiles from a read of the timings only; they and the tracks must be the full read's,
// and each note's length (its ticks at the tick length) the note objects' duration.
TEST(MidiToNotes, AReadOfTheTimingsOnlyKeepsTheFullReadsTimingsAndTracksWithoutSounds) {
  // The tempo sits in a track without notes, so the timings in the piano track depend on another
  // track, and one of the two track ranges is empty.
  TrackBytes tempo, piano;
  tempo.Name("Tempo").Tempo(0, 461538).End();
  piano.Name("Piano").On(0, 60, 127).On(10, 60, 58).Off(10, 60).Off(10, 60);
  piano.On(0, 67).Off(0, 67).On(3, 62, 100, 1).Off(5, 62, 9).End();  // a note of no ticks, then one on
                                                                     // channel 1
  const testing_midi::Bytes bytes = MidiFileBytes({tempo, piano}, 1, 96);
  const MidiToNotes::Result<game::MidiSongNotes> full = MidiToNotes::ReadMidiNotes(bytes);
  const MidiToNotes::Result<game::MidiSongNotes> timings =
      MidiToNotes::ReadMidiNotes(bytes, {}, MidiToNotes::NoteParts::TimingsOnly);
  // Both results are dereferenced below, so the test ends here if either read was refused; the
  // error text of the one that worked adds nothing to the message.
  ASSERT_TRUE(full && timings) << full.error << timings.error;
  ASSERT_EQ(full.value->sounds.size(), 4u);
  EXPECT_TRUE(timings.value->sounds.empty());
  ASSERT_EQ(timings.value->timings.size(), 4u);
  ASSERT_EQ(timings.value->tracks.size(), 2u);
  EXPECT_EQ(timings.value->tracks[1].name, "Piano");
  // The timings of all tracks lie in one list, and a track is a range of it from begin up to but
  // not including end. The tempo track adds no notes, so the piano track starts at 0 and ends at
  // 4.
  EXPECT_EQ(timings.value->tracks[1].begin, 0u);
  EXPECT_EQ(timings.value->tracks[1].end, 4u);
  EXPECT_EQ(timings.value->tickDuration, full.value->tickDuration);
  // Note objects are made from the full read only; their durations are the reference for the
  // lengths computed from the bare timings.
  const MidiData midi = MidiToNotes::ToMidiData(*full.value);
  const NoteList& notes = *(*midi.tracks)[1].notes;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(timings.value->timings[i].timeAppear, full.value->timings[i].timeAppear);
    EXPECT_EQ(timings.value->timings[i].totalTick, full.value->timings[i].totalTick);
    EXPECT_EQ(timings.value->timings[i].TickLength(midi.tickDuration), notes[i]->duration);
    EXPECT_EQ(notes[i]->duration, static_cast<float>(notes[i]->totalTick) * midi.tickDuration);
  }
  // Key 67 goes on and off at the same tick. Such a note is kept with a length of 0, and it is
  // third because it closes after both key-60 notes.
  EXPECT_EQ(notes[2]->totalTick, 0);
  EXPECT_EQ(notes[2]->duration, 0.0f);
}

TEST(MidiToNotes, RefusesANoteOffWithoutAnOpenNoteOnAndBrokenTempoEvents) {
  struct Case {
    const char* name;
    TrackBytes track;
    const char* message;
  };
  // In the second case the off at tick 1 closes the only open note, so the off at tick 2 finds
  // none. A MIDI tempo event carries three data bytes, and one with two is refused instead of
  // being read as a smaller number.
  const Case cases[] = {
      {"off before any on", TrackBytes().Off(0, 60).End(), "note-off of key 60 at tick 0 without a note-on"},
      {"off after the only on closed", TrackBytes().On(0, 60).Off(1, 60).Off(1, 60).End(),
       "without a note-on"},
      {"tempo of 0", TrackBytes().Tempo(0, 0).End(), "tempo of 0"},
      {"tempo of 2 bytes", TrackBytes().Meta(0, 0x51, {7, 0xA1}).End(), "tempo event of 2 bytes"},
      {"MIDI reader refusal", TrackBytes().Raw({0, 0xF4}), "MIDI file refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = MidiToNotes::Midi2Notes(MidiFileBytes({c.track}, 0));
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
}

// The notes are read in one pass, so the tempo they are timed by is looked up first: the first
// tempo of the file counts even when a later track holds it. Of several faults the one to tell is
// a broken file structure, then a broken tempo, then broken notes, wherever each one is.
TEST(MidiToNotes, TheFirstTempoTimesEveryTrackAndFaultsAreToldInOrderOfWeight) {
  // At 480 ticks per quarter note, the 480 ticks of this note are exactly one quarter, so its
  // duration shows directly which tempo was used.
  TrackBytes notes;
  notes.On(0, 60).Off(480, 60).End();
  TrackBytes tempo;
  // Both tempos are at tick 0, so it is their order in the file that decides: 250000 gives 0.25 s
  // and 240 bpm, where 1000000 would give 1 s and 60 bpm.
  tempo.Tempo(0, 250000).Tempo(0, 1000000).End();
  const MidiData midi = ConvertOk(MidiFileBytes({notes, tempo}, 1, 480));
  ASSERT_TRUE(midi.tracks);
  const NoteList& first = *(*midi.tracks)[0].notes;
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FLOAT_EQ(first[0]->duration, 0.25f);  // one quarter at 250000 microseconds
  EXPECT_EQ(midi.bpm, 240);

  TrackBytes strayOff;
  strayOff.Off(0, 60).End();
  TrackBytes zeroTempo;
  zeroTempo.Tempo(0, 0).End();
  TrackBytes broken;
  broken.Raw({0, 0xF4});
  struct Case {
    const char* name;
    std::vector<TrackBytes> tracks;
    const char* message;
  };
  // In the first three cases the weightier fault is in the later track, so a converter that
  // stopped at the first fault it met would give the wrong message. Tracks are counted from 0 in
  // the messages.
  const Case cases[] = {
      {"a broken track after a stray note-off", {strayOff, broken}, "MIDI file refused: track 1"},
      {"a broken track after a broken tempo", {zeroTempo, broken}, "MIDI file refused: track 1"},
      {"a broken tempo after a stray note-off", {strayOff, zeroTempo}, "tempo of 0"},
      {"a stray note-off in a later track", {notes, strayOff}, "track 1: a note-off of key 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = MidiToNotes::Midi2Notes(MidiFileBytes(c.tracks));
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
}

// Each note takes the next higher key and starts at the tick where the one before it ended. Keys
// end at 127, so count can be 68 at the most.
TrackBytes TrackOfNotes(const char* name, int count) {
  TrackBytes track;
  track.Name(name);
  for (int i = 0; i < count; ++i) track.On(0, 60 + i).Off(10, 60 + i);
  return track.End();
}

// The tracks have 9, 10 and 11 notes, one just below the limit, one on it and one above it, so the
// merged list has 10 + 11 = 21 notes.
TEST(MidiData, CombiesTracksOfTenNotesOrMoreAndFindsTracksByExactName) {
  const MidiData midi =
      ConvertOk(MidiFileBytes({TrackOfNotes("Main", 9), TrackOfNotes("b", 10), TrackOfNotes("c", 11)}));
  const NoteList combined = midi.CombieTrack();
  ASSERT_EQ(combined.size(), 21u);
  EXPECT_EQ(combined.front(), (*midi.tracks)[1].notes->front());  // shared, not copied
  // Tracks are appended whole, in file order. Both start at tick 0, so a merge by time would have
  // put this note near the front instead of at index 10.
  EXPECT_EQ(combined[10], (*midi.tracks)[2].notes->front());
  // The lookup is case-sensitive, and a name that matches no track gives a null pointer.
  EXPECT_EQ(midi.GetNoteDataOnTrack("main"), nullptr);
  ASSERT_NE(midi.GetNoteDataOnTrack("Main"), nullptr);
  EXPECT_EQ(midi.GetNoteDataOnTrack("Main")->size(), 9u);
}

TEST(MidiData, ToStringIsJsonOfTheWholeRecord) {
  MidiData midi;
  game::TrackData track;
  track.trackName = "a\"b";
  // 48 ticks of 0.5 s each give the duration of 24.0 expected below; pitch 60, volume 1 and the
  // start of -1 are what GetNoteNormal fills in itself.
  track.AddNote(game::NoteData::GetNoteNormal(48, 0.5f));
  midi.AddTrack(track);
  // A track that never received a note has no note list, and it is written as null, not as an
  // empty array.
  midi.AddTrack(game::TrackData{});
  EXPECT_EQ(midi.ToString(),
            "{\"midName\": \"\", \"denominator\": 2, \"bpm\": 0, \"deltaTicksPerQuarterNote\": 0, "
            "\"tickDuration\": 0.0, "
            "\"tracks\": [{\"trackName\": \"a\\\"b\", \"notes\": [{\"pitch\": 60, \"timeAppear\": -1.0, "
            "\"duration\": 24.0, "
            "\"volume\": 1.0, \"totalTick\": 48}]}, {\"trackName\": \"\", \"notes\": null}]}");
}

TEST(Json2Notes, ConvertsKeptNotesWithOffsetAndSubNoteDurations) {
  // The offset is in milliseconds, so 500 moves each start by 0.5 s. The first note's sub-notes
  // replace its own duration of 0.2 and do not become notes themselves. The unknown "extra" key is
  // ignored, and a note without a "block" is kept.
  const char* text = R"({"offset": 500, "BPM": 100, "extra": true, "notes": [
      {"pitch": 64, "timeAppear": 1.0, "duration": 0.2, "volume": 0.9, "totalTick": 96, "block": 2,
       "notes": [{"timeAppear": 1.25}, {"timeAppear": 1.75, "pitch": 1}]},
      {"pitch": 65, "timeAppear": 2.0, "duration": 0.3, "block": 3},
      {"pitch": 66, "timeAppear": 0.5}]})";
  engine::LogCapture log;
  const auto result = MidiToNotes::Json2Notes(text);
  ASSERT_TRUE(result) << result.error;
  const MidiData& midi = *result.value;
  // The count is logged before notes are left out by their block, hence 3 here and 2 in the track.
  EXPECT_TRUE(log.Contains("json parse notes :: 3"));
  EXPECT_EQ(midi.bpm, 100);
  EXPECT_EQ(midi.deltaTicksPerQuarterNote, 480);
  EXPECT_EQ(midi.denominator, 2);
  // The text gives no tick resolution, so 480 ticks per quarter note are assumed: at 100 bpm a
  // tick lasts 60 / 48000 = 0.00125 s.
  EXPECT_EQ(midi.tickDuration, 60.0f / (100.0f * 480.0f));
  ASSERT_EQ(midi.tracks->size(), 1u);
  EXPECT_EQ((*midi.tracks)[0].trackName, "");
  const NoteList& notes = *(*midi.tracks)[0].notes;
  ASSERT_EQ(notes.size(), 2u);  // block 3 is left out
  EXPECT_EQ(notes[0]->pitch, 64);
  EXPECT_EQ(notes[0]->timeAppear, 1.5f);
  EXPECT_EQ(notes[0]->duration, 0.75f);  // last sub-note start - note start, offset or not
  EXPECT_EQ(notes[0]->volume, 0.9f);
  EXPECT_EQ(notes[0]->totalTick, 96);
  // The notes stay in the order of the text, so this one follows a note that starts later: 0.5 +
  // 0.5 = 1.0.
  EXPECT_EQ(notes[1]->timeAppear, 1.0f);
  // A missing duration with no sub-notes to derive one from is 0.
  EXPECT_EQ(notes[1]->duration, 0.0f);
}

TEST(Json2Notes, LeadingCharactersEmptyTextsAndBadValues) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // nullptr: converts
  };
  const std::string notes = R"({"BPM": 120, "notes": [{"timeAppear": 1}]})";
  // One leading character may be skipped, which lets a byte-order mark pass although it is three
  // bytes in UTF-8; with two stray characters the text is refused. A missing BPM counts as 0 and
  // is refused the same way, as the tick length divides by it. 1e39 is a valid JSON number but
  // lies above the largest float, about 3.4e38.
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + notes, nullptr},
      {"one stray character", "x" + notes, nullptr},
      {"two stray characters", "xy" + notes, "not a JSON note file"},
      {"empty", "", "empty"},
      {"BPM 0", R"({"BPM": 0})", "\"BPM\" of 0"},
      {"BPM missing", R"({"notes": []})", "\"BPM\" of 0"},
      {"not an object", " 5", "holds one object"},
      {"pitch out of range", R"({"BPM": 1, "notes": [{"pitch": 300}]})", "\"pitch\" must be a whole number"},
      {"time of the wrong type", R"({"BPM": 1, "notes": [{"timeAppear": "1"}]})",
       "\"timeAppear\" must be a number"},
      {"time beyond single precision", R"({"BPM": 1, "notes": [{"timeAppear": 1e39}]})",
       "within single precision"},
      {"notes not an array", R"({"BPM": 1, "notes": 5})", "\"notes\" is not an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = MidiToNotes::Json2Notes(c.text);
    // A null error marks a text that has to convert; its notes are not looked at here.
    if (!c.error) {
      EXPECT_TRUE(result) << result.error;
      continue;
    }
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

// The only note is dropped for its block. The track is still there but its note list is null, so
// code that reads converted notes has to test the pointer and not only the number of tracks.
TEST(Json2Notes, AListThatKeepsNoNotesGivesOneTrackWithoutANoteList) {
  const auto result = MidiToNotes::Json2Notes(R"({"BPM": 90, "notes": [{"block": 5}]})");
  ASSERT_TRUE(result) << result.error;
  ASSERT_EQ(result.value->tracks->size(), 1u);
  EXPECT_FALSE((*result.value->tracks)[0].notes);
}

}  // namespace
