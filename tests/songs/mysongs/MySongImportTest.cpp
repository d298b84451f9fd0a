// Importing the player's own MIDI files: the tile track and level chosen, the note file the game
// reads, refusals that store nothing, and a store that is whole or nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "data/storage/MainThread.h"
#include "gameplay/notes/TileSequenceBuilder.h"
#include "platform/midi/MidiReader.h"
#include "platform/storage/DiskFile.h"
#include "songs/mysongs/MySongFolder.h"
#include "songs/mysongs/MySongIds.h"
#include "songs/mysongs/MySongImport.h"
#include "songs/mysongs/MySongImporter.h"
#include "songs/mysongs/TileTrackChoice.h"
#include "tests/support/MidiBytes.h"
#include "tests/support/ScratchFolder.h"

namespace {

using testing_midi::Bytes;
using testing_midi::MidiFileBytes;
using testing_midi::Notes;
using testing_midi::TrackBytes;

// The track that carries a song's tempo and bar but no notes: 500000 microseconds a quarter is 120
// bpm, and the pair 3, 2 means 3/4, since the second number is a power of two. An empty title
// writes no name event, so the song must take its name from elsewhere.
TrackBytes Conductor(std::string_view title = "") {
  TrackBytes t;
  if (!title.empty()) t.Name(title);
  return t.Tempo(0, 500000).TimeSignature(0, 3, 2).End();
}

// Tests whose files have several tracks skip without the soundfont, because the parts that do not
// become tiles are rendered as a backing track. Files with a single note track need no synth and
// run anywhere.
bool HaveSoundFont() {
  return std::filesystem::exists(engine::MidiSynth::kGeneralMidiSoundFont);
}

// Imports from memory with default options, so nothing touches the song store. The file name
// counts only where the MIDI file gives no title of its own.
game::ImportOutcome Import(const Bytes& bytes, std::string_view name = "Song.mid") {
  return game::MySongImport::FromBytes(bytes, name, {});
}

// "Rhythm guitar" begins with the letters of "RH", so the short form may match only as a word of
// its own, while "R.H." with its dots must still match.
TEST(TileTrackChoice, NamesLikeAMelody) {
  for (const char* name : {"Melody", "Right Hand", "RH", "Piano R.H.", "Lead synth", "Vocals"})
    EXPECT_TRUE(game::TileTrackChoice::NamedLikeMelody(name)) << name;
  for (const char* name : {"Rhythm guitar", "Bass", "Left hand", "Strings", ""})
    EXPECT_FALSE(game::TileTrackChoice::NamedLikeMelody(name)) << name;
}

// The source files have 480 ticks a quarter, which at 120 bpm is 960 a second, the same as the
// note file. The expected tile length therefore equals the step until thinning sets in: a step of
// 60 is 16 notes a second, halved to 8, which gives 120.
TEST(TileTrackChoice, TileLengthAndLevelFollowTheNotes) {
  struct Case {
    std::uint32_t step;        // ticks between notes, at 120 bpm
    std::int32_t tickPerTile;  // in the note file's ticks (960 a second)
    const char* level;
  } cases[] = {
      {960, 960, "easy"},    // half notes: 1 a second
      {480, 480, "easy"},    // quarters: 2 a second, a quarter a tile
      {240, 240, "medium"},  // eighths: 4 a second
      {120, 120, "hard"},    // sixteenths: 8 a second, the hard level's limit
      {60, 120, "hard"},     // thirty-seconds: thinned to sixteenths
  };
  for (const Case& c : cases) {
    const game::ImportOutcome out = Import(MidiFileBytes({Conductor(), Notes("", 40, c.step)}));
    ASSERT_TRUE(out) << out.error;
    EXPECT_EQ(out.imported->song.tickPerTile, c.tickPerTile) << c.step;
    EXPECT_EQ(out.imported->song.tag, c.level) << c.step;
    // The last two cases land exactly on the limit of 8 a second, so the margin is there for
    // floating-point rounding alone.
    EXPECT_LE(out.imported->fastestRate, game::TileTrackChoice::kHardRate + 1e-9) << c.step;
  }
}

// The note file counts in quarters at one tempo, so its bar is the source's bar in quarter notes.
TEST(MySongImport, TheNoteFilesBarIsTheSourcesBarInQuarterNotes) {
  // The expected count is numerator * 4 / 2^exponent: 6/8 gives 3, 12/8 gives 6 and 2/2 gives 4.
  // For 3/8 (1.5) and 5/8 (2.5) no whole number of quarters exists, and the bar falls back to 4.
  struct Case {
    int numerator, exponent, quarters;
  } cases[] = {{3, 2, 3}, {4, 2, 4}, {6, 3, 3}, {12, 3, 6}, {2, 1, 4}, {3, 3, 4}, {5, 3, 4}};
  for (const Case& c : cases) {
    TrackBytes conductor;
    conductor.Tempo(0, 500000).TimeSignature(0, c.numerator, c.exponent).End();
    const game::ImportOutcome out = Import(MidiFileBytes({conductor, Notes("", 40, 240)}));
    ASSERT_TRUE(out) << out.error;
    const std::string& bytes = out.imported->noteFile;
    const engine::MidiReadResult read = engine::MidiReader::Read(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(read) << read.error;
    const auto signatures = read.file->EventsOfMetaType(engine::MidiFile::kMetaTimeSignature);
    // A fatal check, since front() on an empty list below would be undefined behaviour.
    ASSERT_FALSE(signatures.empty());
    const auto data = read.file->Data(*signatures.front());
    // A time signature event holds the numerator first and then the denominator as a power of two,
    // so the 2 expected in the second byte means quarter notes whatever the source used.
    EXPECT_EQ(data[0], c.quarters) << c.numerator << "/" << (1 << c.exponent);
    EXPECT_EQ(data[1], 2);
  }
}

// Without a melody name the faster track wins: Flute at 4 notes a second over Strings at 2. A
// melody name outweighs speed, so Melody at 2 a second beats Bass at 4. Channel index 9 is General
// MIDI's drum channel, which rules out Kit although it is the fastest at 8.
TEST(TileTrackChoice, PrefersAMelodyThenTheFastestPlayableTrack) {
  if (!HaveSoundFont()) GTEST_SKIP() << "the General MIDI soundfont is not installed";
  struct Case {
    std::vector<TrackBytes> tracks;
    const char* tileTrack;
  } cases[] = {
      {{Conductor(), Notes("Strings", 40, 480, 60, 1), Notes("Flute", 80, 240, 72, 2)}, "Flute"},
      {{Conductor(), Notes("Bass", 80, 240, 40, 1), Notes("Melody", 40, 480, 72, 2)}, "Melody"},
      // Drums never make tiles, however busy.
      {{Conductor(), Notes("Kit", 200, 120, 38, 9), Notes("Organ", 40, 480, 72, 2)}, "Organ"},
  };
  for (const Case& c : cases) {
    const game::ImportOutcome out = Import(MidiFileBytes(c.tracks));
    ASSERT_TRUE(out) << out.error;
    EXPECT_EQ(out.imported->tileTrack, c.tileTrack);
  }
}

TEST(MySongImport, RefusesWithAClearReasonAndStoresNothing) {
  testsupport::ScratchFolder scratch;
  const game::MySongFolder folder(scratch.path().string());
  Bytes damaged = MidiFileBytes({Conductor(), Notes("", 40, 240)});
  // The cut falls in the last track, whose header still declares the full length, so the reader
  // meets the end of the data too early.
  damaged.resize(damaged.size() - 30);
  // The reason is a fragment looked for inside the error, so the rest of the wording is free to
  // change.
  struct Case {
    Bytes bytes;
    std::string reason;
  } cases[] = {
      {damaged, "runs past the end of the file"},
      {Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not a Standard MIDI File"},
      {MidiFileBytes({Conductor()}), game::MySongImport::kNoTilesMessage},
      {MidiFileBytes({Conductor(), Notes("", game::TileTrackChoice::kMinTiles - 1, 240)}),
       game::MySongImport::kNoTilesMessage},
      {Bytes(engine::file_limits::kNoteFile.bytes + 1, 0), "limit for note files"},
  };
  std::filesystem::create_directories(scratch.path());
  for (const Case& c : cases) {
    const std::string path = (scratch.path() / "in.mid").string();
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before ImportOne opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    // Going through the disk rather than FromBytes also covers the size limit on reading, which
    // the last case exceeds by one byte.
    const game::MySongResult result = game::MySongImporter::ImportOne(folder, path, {});
    EXPECT_FALSE(result.song);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
  // Even the root folder must be absent: a refusal has to come before the store creates anything.
  // Listing a root that does not exist gives an empty list, not an error.
  EXPECT_FALSE(std::filesystem::exists(folder.Root()));
  EXPECT_TRUE(folder.List().empty());
}

// The title in the conductor track wins over the file name. With one part there is nothing left to
// accompany, so both the backing track and its path stay empty.
TEST(MySongImport, AOneTrackFileIsAPianoSongTheGamePlays) {
  const Bytes bytes = MidiFileBytes({Conductor("Little Waltz"), Notes("Piano", 48, 240)});
  const game::ImportOutcome out = Import(bytes, "waltz_no_1.mid");
  ASSERT_TRUE(out) << out.error;
  const game::SongDataModel& song = out.imported->song;
  EXPECT_EQ(song.songName, "Little Waltz");
  EXPECT_EQ(song.author, "My songs");
  EXPECT_EQ(song.urlSongFile, "");
  EXPECT_TRUE(out.imported->backingTrack.empty());
  EXPECT_TRUE(game::MySongIds::IsMySong(song.id));
  // The id is derived from the file's bytes, so importing the same file again leads to the same
  // song.
  EXPECT_EQ(song.id, game::MySongIds::FromContent(bytes));
  game::TileSequenceBuilder builder;
  const std::string& notes = out.imported->noteFile;
  ASSERT_TRUE(builder.OnInitMidiFile({reinterpret_cast<const std::uint8_t*>(notes.data()), notes.size()},
                                     song.tickPerTile, true, ".mid"))
      << builder.LastError();
  // The 48 notes start at 48 different times, and each makes a group of its own.
  EXPECT_EQ(builder.list_group_notes.size(), 48u);
  EXPECT_EQ(builder.bpm, 120);
}

// The note file has one tempo, so notes after the source's tempo change must be moved to keep
// their place in seconds; otherwise the tiles would drift from the backing track.
TEST(MySongImport, ABackingTrackSongKeepsItsTimesThroughTempoChanges) {
  if (!HaveSoundFont()) GTEST_SKIP() << "the General MIDI soundfont is not installed";
  // Four beats at 120 bpm, then 60 bpm: quarters every 0.5 s, then every second.
  TrackBytes conductor;
  conductor.Name("Slowing").Tempo(0, 500000).Tempo(1920, 1000000).End();
  const game::ImportOutcome out =
      Import(MidiFileBytes({conductor, Notes("Melody", 24, 480, 72, 0), Notes("Bass", 12, 960, 40, 1)}));
  ASSERT_TRUE(out) << out.error;
  const game::SongDataModel& song = out.imported->song;
  EXPECT_FALSE(out.imported->backingTrack.empty());
  EXPECT_EQ(song.urlSongFile, "MySongs/" + std::to_string(song.id) + "/backing.mp3");
  game::TileSequenceBuilder builder;
  const std::string& notes = out.imported->noteFile;
  ASSERT_TRUE(builder.OnInitMidiFile({reinterpret_cast<const std::uint8_t*>(notes.data()), notes.size()},
                                     song.tickPerTile, false, ".mid"))
      << builder.LastError();
  ASSERT_EQ(builder.list_group_notes.size(), 24u);
  // Quarter 3 starts at tick 1440, or 1.5 s. The tempo halves at tick 1920, which is 2.0 s, so
  // quarter 5 falls at 2.0 + 1.0 = 3.0 s and quarter 6 at 4.0 s. The margin of 2 ms is just under
  // two ticks of the note file.
  EXPECT_NEAR(builder.list_group_notes[3].mainNote->timeAppear, 1.5, 0.002);
  EXPECT_NEAR(builder.list_group_notes[5].mainNote->timeAppear, 3.0, 0.002);
  EXPECT_NEAR(builder.list_group_notes[6].mainNote->timeAppear, 4.0, 0.002);
}

TEST(MySongFolder, StoresWholeListsAndRemoves) {
  testsupport::ScratchFolder scratch;
  const game::MySongFolder folder(scratch.path().string());
  const game::ImportOutcome out = Import(MidiFileBytes({Conductor(), Notes("Piano", 40, 240)}), "Tune.mid");
  ASSERT_TRUE(out);
  std::string error;
  ASSERT_TRUE(folder.Store(*out.imported, error)) << error;
  ASSERT_TRUE(folder.Store(*out.imported, error)) << error;  // again: kept as it is
  const std::vector<game::SongDataModel> listed = folder.List();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], out.imported->song);
  // The game asks for a song's files by a name built from id, title and a fixed ending, and
  // StoredFile maps it to the file in the store. This song has no backing track, so the same name
  // with .mp3 finds nothing.
  const auto stored = folder.StoredFile(listed[0], std::to_string(listed[0].id) + "TuneMysongs.mid");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(std::filesystem::is_regular_file(*stored));
  EXPECT_FALSE(folder.StoredFile(listed[0], std::to_string(listed[0].id) + "TuneMysongs.mp3"));
  ASSERT_TRUE(folder.Remove(listed[0].id, error)) << error;
  EXPECT_TRUE(folder.List().empty());
}

TEST(MySongFolder, AKilledImportLeavesNothingAStartReads) {
  testsupport::ScratchFolder scratch;
  const game::MySongFolder folder(scratch.path().string());
  // What a kill between the files and the rename leaves: a staging folder with part of a song.
  const std::filesystem::path staging = std::filesystem::path(folder.Root()) / ".importing-1000000001-1-0";
  std::filesystem::create_directories(staging);
  std::ofstream(staging / "notes.mid") << "MThd";
  // A song folder without its record (written last) is no song either.
  std::filesystem::create_directories(std::filesystem::path(folder.Root()) / "1000000002");
  EXPECT_TRUE(folder.List().empty());
  // Only the staging folder is counted and removed; the numbered folder without a record is left
  // out of the count.
  EXPECT_EQ(folder.RemoveStaleStaging(), 1);
  EXPECT_FALSE(std::filesystem::exists(staging));
}

TEST(MySongImporter, FindsTheMidiFilesOfAFolder) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch.path() / "album" / "disc2");
  // A folder whose name ends in .mid, to show that the kind of the path decides and not its
  // extension.
  std::filesystem::create_directories(scratch.path() / "empty.mid");
  for (const char* name : {"album/b.MID", "album/a.mid", "album/disc2/c.midi", "album/notes.txt"})
    std::ofstream(scratch.path() / name) << "x";
  const std::string root = scratch.path().string();
  // Folders are searched through their subfolders and the finds come back sorted, with the
  // extension matched in either case. A path that yields nothing is passed on as it is, so that
  // its import can report the reason instead of the path vanishing silently.
  const std::vector<std::string> found =
      game::MySongImporter::MidiFilesIn({root + "/album", root + "/gone.mid", root + "/empty.mid"});
  const std::vector<std::string> expected = {root + "/album/a.mid", root + "/album/b.MID",
                                             root + "/album/disc2/c.midi", root + "/gone.mid",
                                             root + "/empty.mid"};
  EXPECT_EQ(found, expected);
  // The folder with none is refused by name, with nothing stored.
  const game::MySongFolder folder(root + "/data");
  const game::MySongResult refused = game::MySongImporter::ImportOne(folder, root + "/empty.mid", {});
  EXPECT_FALSE(refused.song);
  EXPECT_EQ(refused.error, "no MIDI file in " + root + "/empty.mid");
  EXPECT_TRUE(folder.List().empty());
}

// Two drops, the second while the first imports: one worker takes them in turn, each result says how
// many files still wait, and the last one's listener finds the importer idle.
TEST(MySongImporter, DropsWaitTheirTurnAndTheLastResultFindsItIdle) {
  testsupport::ScratchFolder scratch;
  std::vector<std::string> files;
  // Different keys give different bytes and so different ids; equal files would be taken for one
  // song already stored.
  for (int key : {60, 62, 64}) {
    files.push_back((scratch.path() / ("song" + std::to_string(key) + ".mid")).string());
    const Bytes bytes = MidiFileBytes({Conductor(), Notes("Piano", 20, 240, key)});
    std::ofstream(files.back(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  game::MySongImporter importer(game::MySongFolder((scratch.path() / "data").string()), {});
  struct Seen {
    std::string path;
    std::size_t queued;
    bool busy;
  };
  std::vector<Seen> seen;
  // Results arrive through MTProcess, which the loop below calls on this thread, so the list needs
  // no lock. Busy is read inside the listener because its value at that moment is what the test is
  // about.
  const auto done = [&](const game::MySongResult& r) { seen.push_back({r.path, r.queued, importer.Busy()}); };
  importer.Import({files[0], files[1]}, {}, done);
  importer.Import({files[2]}, {}, done);
  // The worker is a real thread: wait for it, within a bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen.size() < 3 && std::chrono::steady_clock::now() < deadline) {
    game::MainThread::MTProcess();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(seen.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].path, files[i]);
    // Both drops are queued before the first MTProcess call, so the first result already counts
    // the file of the second drop: 2 waiting, then 1, then 0.
    EXPECT_EQ(seen[i].queued, 2 - i);
  }
  EXPECT_FALSE(seen[2].busy);
}

}  // namespace
