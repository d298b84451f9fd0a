/*
 * Checks MidiReader against Standard MIDI Files built in memory. Track builders collect events,
 * MidiFileBytes wraps them in a header and chunks, and some tests then patch, cut or extend the
 * finished bytes at fixed offsets. Well-formed input goes through ReadOk and the parsed MidiFile
 * is inspected; broken input goes straight to Read and must come back false with a telling
 * message. The last test drives Scan with a handler of its own instead of building a file. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/midi/MidiReader.h"
#include "tests/support/MidiBytes.h"

namespace {

using engine::MidiEventKind;
using engine::MidiFile;
using engine::MidiReader;
using testing_midi::Bytes;
using testing_midi::MidiFileBytes;
using testing_midi::TrackBytes;

// EXPECT does not stop the caller, so a refused read records the reader's message and the test
// goes on with an empty MidiFile.
MidiFile ReadOk(const Bytes& bytes) {
  engine::MidiReadResult result = MidiReader::Read(bytes);
  EXPECT_TRUE(result) << result.error;
  return result ? std::move(*result.file) : MidiFile{};
}

TEST(MidiReader, GivesTracksInFileOrderWithAbsoluteTicksKindsAndData) {
  TrackBytes first;
  // The first argument of each call is a delta, and the reader must sum them: 0, 10, 10 + 5 = 15,
  // 15 + 20 = 35. The raw event 0x93 is a note-on for channel 3 (counted from 0) with velocity 0,
  // which must be reported as a NoteOff.
  first.Name("Piano").On(0, 60, 90).On(10, 64, 80, 3).Event(5, {0x93, 64, 0}).Off(20, 60).End();
  TrackBytes second;
  // Ticks start again from 0 in each track, so the pitch bend lands on 7 + 1 = 8, whatever the
  // first track added up to.
  second.Event(7, {0xC1, 5}).Event(1, {0xE1, 0, 64}).End();
  const MidiFile file = ReadOk(MidiFileBytes({first, second}, 1, 96));

  EXPECT_EQ(file.format, 1);
  EXPECT_EQ(file.ticksPerQuarterNote, 96);
  ASSERT_EQ(file.tracks.size(), 2u);
  EXPECT_EQ(file.tracks[0].name, "Piano");
  EXPECT_EQ(file.tracks[1].name, "");

  const auto& events = file.tracks[0].events;
  ASSERT_EQ(events.size(), 6u);  // name, on, on, on with velocity 0, off, end of track
  EXPECT_TRUE(events[0].IsMeta(MidiFile::kMetaTrackName));
  struct Expected {
    std::int64_t tick;
    MidiEventKind kind;
    int key, velocity, channel;
  };
  const Expected expected[] = {{0, MidiEventKind::NoteOn, 60, 90, 0},
                               {10, MidiEventKind::NoteOn, 64, 80, 3},
                               {15, MidiEventKind::NoteOff, 64, 0, 3},
                               {35, MidiEventKind::NoteOff, 60, 64, 0}};
  // The name event holds index 0, so expected[i] is compared with events[i + 1].
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i + 1].tick, expected[i].tick);
    EXPECT_EQ(events[i + 1].kind, expected[i].kind);
    EXPECT_EQ(events[i + 1].Key(), expected[i].key);
    EXPECT_EQ(events[i + 1].Velocity(), expected[i].velocity);
    EXPECT_EQ(events[i + 1].Channel(), expected[i].channel);
  }
  EXPECT_TRUE(events[5].IsMeta(MidiFile::kMetaEndOfTrack));
  // The end-of-track event has a tick of its own; with no delta of its own it shares tick 35 with
  // the last note-off.
  EXPECT_EQ(events[5].tick, 35);

  const auto& other = file.tracks[1].events;
  ASSERT_EQ(other.size(), 3u);
  EXPECT_EQ(other[0].kind, MidiEventKind::Channel);
  EXPECT_EQ(other[0].data1, 5);  // a program change carries one data byte
  EXPECT_EQ(other[1].tick, 8);
  EXPECT_EQ(other[1].data2, 64);
}

TEST(MidiReader, RunningStatusHoldsAndSurvivesMetaAndSysExEvents) {
  TrackBytes track;
  // Note-on, then two events in running status; a text event and a SysEx in between, after which
  // the same running status is still used, as real files do.
  track.On(0, 60).Raw({0, 62, 100}).Raw({0, 60, 0}).Meta(0, 0x01, {'x'}).Raw({0, 62, 0});
  // The SysEx is 0xF0, a length of 2 and the bytes 0x7E 0xF7. The last event has no status byte:
  // 64 and 70 are a key and a velocity under the 0x90 set by the first note.
  track.Raw({0, 0xF0, 2, 0x7E, 0xF7}).Raw({0, 64, 70}).End();
  const MidiFile file = ReadOk(MidiFileBytes({track}, 0));
  const auto& events = file.tracks[0].events;
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[1].kind, MidiEventKind::NoteOn);
  EXPECT_EQ(events[1].Key(), 62);
  EXPECT_EQ(events[2].kind, MidiEventKind::NoteOff);
  EXPECT_EQ(events[4].kind, MidiEventKind::NoteOff);
  EXPECT_EQ(events[4].Key(), 62);
  EXPECT_EQ(events[5].kind, MidiEventKind::SysEx);
  // The payload leaves out 0xF0 and the length byte but keeps the closing 0xF7, hence 2 bytes.
  EXPECT_EQ(file.Data(events[5]).size(), 2u);
  EXPECT_EQ(events[6].kind, MidiEventKind::NoteOn);
  EXPECT_EQ(events[6].Velocity(), 70);
}

TEST(MidiReader, FindsMetaEventsOfOneTypeAcrossTracksInFileOrder) {
  TrackBytes first;
  first.Tempo(0, 500000).Tempo(100, 400000).End();
  TrackBytes second;
  second.Tempo(50, 300000).End();
  const MidiFile file = ReadOk(MidiFileBytes({first, second}));
  // The result is ordered by track and then by position, not merged by tick: ticks 0, 100, 50.
  // Sorting by tick would put 300000 second.
  const auto tempos = file.EventsOfMetaType(MidiFile::kMetaTempo);
  ASSERT_EQ(tempos.size(), 3u);
  EXPECT_EQ(file.TempoOf(*tempos[0]), 500000u);
  EXPECT_EQ(file.TempoOf(*tempos[1]), 400000u);
  EXPECT_EQ(file.TempoOf(*tempos[2]), 300000u);
  EXPECT_EQ(tempos[1]->tick, 100);
}

TEST(MidiReader, TrackNameIsTheFirstNameEventWithInvalidUtf8Replaced) {
  TrackBytes track;
  // 0xFF can never occur in UTF-8, 0xC3 0xA9 is a valid two-byte letter, and 0xE2 0x82 is a
  // three-byte sequence cut short. The valid pair must stay, while the lone 0xFF and the cut pair
  // each become one U+FFFD (EF BF BD).
  track.Meta(0, 0x03, {'P', 0xFF, 'n', 0xC3, 0xA9, 0xE2, 0x82}).Name("Later").End();
  const MidiFile file = ReadOk(MidiFileBytes({track}));
  EXPECT_EQ(file.tracks[0].name, "P\xEF\xBF\xBDn\xC3\xA9\xEF\xBF\xBD");
}

TEST(MidiReader, SkipsUnknownChunksAndBytesAfterTheEndOfTrack) {
  TrackBytes track;
  track.On(0, 60).Off(10, 60).End().Raw({0x00, 0x90});  // junk after the end-of-track event
  Bytes bytes = MidiFileBytes({track}, 0);
  const Bytes junk = {'J', 'u', 'n', 'k', 0, 0, 0, 3, 1, 2, 3};
  // Offset 14 is the end of the header chunk: 4 bytes of type, 4 of length and 6 of data. The
  // unknown chunk thus stands before the track, and the next line adds another after it.
  bytes.insert(bytes.begin() + 14, junk.begin(), junk.end());
  bytes.insert(bytes.end(), junk.begin(), junk.end());
  const MidiFile file = ReadOk(bytes);
  ASSERT_EQ(file.tracks.size(), 1u);
  EXPECT_EQ(file.tracks[0].events.size(), 3u);
}

TEST(MidiReader, RefusesBrokenFilesWithAMessage) {
  const Bytes validTrack = MidiFileBytes({TrackBytes().On(0, 60).Off(1, 60).End()}, 0);
  // Writes as many empty tracks as the header announces, so a case fails for its format or
  // division and not for a wrong count.
  const auto withHeader = [](int format, int tracks, int division) {
    return MidiFileBytes(std::vector<TrackBytes>(static_cast<std::size_t>(tracks), TrackBytes().End()),
                         format, division);
  };
  // No end-of-track event is added here. The two cases whose bad status byte should be the only
  // fault bring their own (0, 0xFF, 0x2F, 0).
  const auto withEvents = [](const Bytes& events) { return MidiFileBytes({TrackBytes().Raw(events)}, 0); };
  Bytes fewerTracks = withHeader(1, 2, 96);
  // An empty track takes 12 bytes: 8 of chunk type and length, then a zero delta and the 3-byte
  // end-of-track event.
  fewerTracks.resize(fewerTracks.size() - 12);  // the second chunk is gone
  Bytes chunkPastEnd = validTrack;
  chunkPastEnd.pop_back();
  Bytes strayByte = validTrack;
  // One byte is too short for a chunk header, and being non-zero it cannot pass as the padding
  // that is accepted further down.
  strayByte.push_back(0x2A);
  Bytes shortHeader = validTrack;
  // Byte 7 is the low byte of the header chunk's big-endian length, which is 6 in a valid file.
  shortHeader[7] = 5;

  struct Case {
    const char* name;
    Bytes bytes;
    // Only a fragment of the error text, looked up with find, so the wording around it may change
    // freely.
    const char* message;
  };
  // In the delta-time cases 0x81 has its top bit set, meaning that another byte follows: four of
  // them make the number 5 bytes long, and a single one at the end of the track leaves it
  // unfinished.
  const Case cases[] = {
      {"empty", {}, "not a Standard MIDI File"},
      {"not midi", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'i', 'd', 'i'}, "not a Standard MIDI File"},
      {"header shorter than 6", shortHeader, "header of 5 bytes"},
      {"header cut", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "header runs past the end"},
      {"format 3", withHeader(3, 1, 96), "unknown format 3"},
      {"format 0 with 2 tracks", withHeader(0, 2, 96), "format 0 file must have 1 track"},
      {"SMPTE division", withHeader(1, 1, 0xE728), "SMPTE"},
      {"division 0", withHeader(1, 1, 0), "division of 0"},
      {"fewer tracks than the header says", fewerTracks, "announces 2 tracks, the file holds 1"},
      {"chunk past the end", chunkPastEnd, "runs past the end of the file"},
      {"stray trailing byte", strayByte, "1 stray bytes"},
      {"illegal status F4", withEvents({0, 0xF4, 0, 0xFF, 0x2F, 0}), "illegal status byte 0xF4"},
      {"real-time FA", withEvents({0, 0xFA, 0, 0xFF, 0x2F, 0}), "illegal status byte 0xFA"},
      {"data without a status", withEvents({0, 60, 100}), "without a status"},
      {"status inside a channel event", withEvents({0, 0x90, 60, 0x90}),
       "status byte 0x90 inside a channel event"},
      {"channel event cut", withEvents({0, 0x90, 60}), "ends inside a channel event"},
      {"delta time of 5 bytes", withEvents({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}),
       "longer than 4 bytes"},
      {"delta time cut", withEvents({0x81}), "ends inside a variable-length number"},
      {"meta past the end of the track", withEvents({0, 0xFF, 0x01, 0x10, 'a'}),
       "runs past the end of the track"},
      {"meta type cut", withEvents({0, 0xFF}), "ends inside a meta event"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::MidiReadResult result = MidiReader::Read(c.bytes);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
}

TEST(MidiReader, IgnoresZeroPaddingAfterTheLastChunk) {
  // Paddings of 1 and 7 are shorter than the 8 bytes of a chunk header; 15 holds a whole header of
  // zeros plus 7 more bytes, which must not be taken for a chunk.
  for (std::size_t padding : {1u, 7u, 15u}) {
    Bytes bytes = MidiFileBytes({TrackBytes().On(0, 60).Off(1, 60).End()}, 0);
    bytes.resize(bytes.size() + padding, 0);
    EXPECT_EQ(ReadOk(bytes).tracks.size(), 1u) << padding;
  }
}

TEST(MidiReader, ReadsFormatTwoAndIgnoresTracksBeyondTheHeaderCount) {
  Bytes bytes = MidiFileBytes({TrackBytes().On(0, 60).End(), TrackBytes().On(0, 61).End()}, 2);
  // The track count fills bytes 10 and 11, after the 8-byte chunk header and the 2-byte format, so
  // this changes its low byte from 2 to 1.
  bytes[11] = 1;  // the header claims one track; the second chunk is then left alone
  const MidiFile file = ReadOk(bytes);
  EXPECT_EQ(file.format, 2);
  ASSERT_EQ(file.tracks.size(), 1u);
  EXPECT_EQ(file.tracks[0].events[0].Key(), 60);
}

// Scan hands each track's events and then its name to the handler, and ends where the handler
// asks it to, without reading (or refusing) the rest.
TEST(MidiReader, ScanEndsWhereTheHandlerAsks) {
  struct FirstTempo {
    std::vector<std::string> names;
    int events = 0;
    void Header(int, int, int) {}
    void BeginTrack(int, std::span<const std::uint8_t>) {}
    void EndTrack(std::string name) { names.push_back(std::move(name)); }
    // Returning false asks Scan to stop, here at the first tempo event.
    bool Event(const engine::MidiEvent& event, std::span<const std::uint8_t>) {
      ++events;
      return !event.IsMeta(MidiFile::kMetaTempo);
    }
  };
  TrackBytes first;
  first.Name("Piano").On(0, 60).Off(10, 60).End();
  TrackBytes second;
  second.Name("Tempo").Tempo(0, 500000).On(0, 62).End();
  TrackBytes broken;
  // Read refuses this status byte, so a successful Scan shows that the third track was never
  // parsed.
  broken.Raw({0, 0xF4});
  FirstTempo handler;
  const engine::MidiScanResult result = MidiReader::Scan(MidiFileBytes({first, second, broken}), handler);
  EXPECT_TRUE(result) << result.error;
  EXPECT_TRUE(result.stopped);
  // All 4 events of the first track (name, on, off, end) and 2 of the second (name, tempo).
  // EndTrack still runs for the track that was broken off, which is why "Tempo" is among the
  // names.
  EXPECT_EQ(handler.events, 4 + 2);
  EXPECT_EQ(handler.names, (std::vector<std::string>{"Piano", "Tempo"}));
}

}  // namespace
