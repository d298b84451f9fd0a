// Choosing another tile track for a stored song: every track listed with its tiles or why it has
// none, the tiles made again from the kept file with the import's rules (only the note file, the level
// and the choice change), a kept file that cannot be trusted refused with nothing changed, and a
// rechart stopped before its swap leaving the old song whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "data/storage/MainThread.h"
#include "gameplay/notes/TileSequenceBuilder.h"
#include "songs/catalogue/SongCatalogue.h"
#include "songs/mysongs/MySongImport.h"
#include "songs/mysongs/MySongLibrary.h"
#include "tests/support/MidiBytes.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_midi::Bytes;
using testing_midi::MidiFileBytes;
using testing_midi::Notes;
using testing_midi::TrackBytes;

TrackBytes Conductor() {
  TrackBytes t;
  return t.Name("Two Tunes").Tempo(0, 500000).End();
}

// Two tunes and a drum part at 120 bpm: "Melody" in quarters (easy, chosen by its name), "Flute" in
// eighths (medium), "Kit" in eighths on channel 10.
Bytes TwoTunes() {
  return MidiFileBytes({Conductor(), Notes("Melody", 40, 480, 72, 0), Notes("Flute", 80, 240, 76, 1),
                        Notes("Kit", 40, 240, 38, 9)});
}

bool HaveSoundFont() {
  return fs::exists(engine::MidiSynth::kGeneralMidiSoundFont);
}

std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

std::vector<fs::path> StagingFolders(const game::MySongFolder& folder) {
  std::vector<fs::path> staging;
  for (const auto& entry : fs::directory_iterator(folder.Root()))
    if (entry.path().filename().string().starts_with(".")) staging.push_back(entry.path());
  return staging;
}

std::span<const std::uint8_t> Span(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(TileTrackChoice, ListsEveryTrackWithItsTilesOrWhyItHasNone) {
  // At 240 bpm, a trill of sixteenth triplets comes 24 notes a second, three times the hard level's
  // limit: two in three would go.
  TrackBytes fast;
  fast.Tempo(0, 250000).End();
  const Bytes bytes = MidiFileBytes({fast, Notes("Trill", 64, 80, 80, 0), Notes("Kit", 40, 240, 38, 9),
                                     Notes("Count-in", game::TileTrackChoice::kMinTiles - 1, 480, 60, 2),
                                     Notes("Tune", 40, 480, 72, 3)});
  const game::TileTrackList list =
      game::MySongImport::TileTracks(Span(std::string(bytes.begin(), bytes.end())));
  ASSERT_TRUE(list) << list.error;
  struct Row {
    const char* name;
    std::size_t notes;
    game::NoTilesBecause why;
    const char* level;
  } rows[] = {{"Trill", 64, game::NoTilesBecause::TooFast, ""},
              {"Kit", 40, game::NoTilesBecause::Drums, ""},
              {"Count-in", game::TileTrackChoice::kMinTiles - 1, game::NoTilesBecause::TooFewNotes, ""},
              {"Tune", 40, game::NoTilesBecause::Playable, "medium"}};  // quarters at 240 bpm: 4 a second
  ASSERT_EQ(list.options.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const game::TileTrackOption& option = list.options[i];
    EXPECT_EQ(option.number, i + 1);
    EXPECT_EQ(option.name, rows[i].name);
    EXPECT_EQ(option.notes, rows[i].notes) << rows[i].name;
    EXPECT_EQ(option.unplayable, rows[i].why) << rows[i].name;
    EXPECT_EQ(option.level, rows[i].level) << rows[i].name;
  }
  EXPECT_EQ(list.best, 4u);
  EXPECT_NEAR(list.options[3].fastestRate, 4.0, 1e-6);

  // With the tune gone, no track can carry tiles, and the import says the others are too fast.
  const game::ImportOutcome refused = game::MySongImport::FromBytes(
      MidiFileBytes({fast, Notes("Trill", 64, 80, 80, 0), Notes("Kit", 40, 240, 38, 9)}), "Fast.mid", {});
  EXPECT_EQ(refused.error, game::MySongImport::kTooFastMessage);
}

class TileTrackRechartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveSoundFont()) GTEST_SKIP() << "the General MIDI soundfont is not installed";
    game::MySongImporter::SetBackgroundWork(false);
    const Bytes bytes = TwoTunes();
    const std::string path = (scratch.path() / "Two Tunes.mid").string();
    fs::create_directories(scratch.path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file = path;
    const game::MySongResult imported = game::MySongImporter::ImportOne(folder, path, {});
    ASSERT_TRUE(imported.song) << imported.error;
    id = imported.song->id;
    ASSERT_EQ(imported.song->tag, "easy");
  }
  void TearDown() override { game::MySongImporter::SetBackgroundWork(true); }

  testsupport::ScratchFolder scratch;
  game::MySongFolder folder{scratch.path().string()};
  std::string file;
  std::int32_t id = 0;
};

TEST_F(TileTrackRechartTest, AnotherTrackRemakesOnlyTheNoteFileAndLevelAndIsKept) {
  const auto before = FilesOf(folder.SongFolder(id));
  game::SongCatalogue catalogue;
  game::MySongLibrary library(catalogue, scratch.path().string());
  library.Load();
  const game::SongDataModel* entry = catalogue.GetSongModelWithId(id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(game::MySongImporter::ChoicesOf(folder, id).current, 1u);

  std::vector<std::string> seen;  // what the catalogue says when the caller hears, then the lists
  const auto changed = game::MySongLibrary::OnChanged.Subscribe([&] { seen.push_back("lists"); });
  library.ChooseTileTrack(id, 2, [&](const game::RechartResult& result) {
    EXPECT_EQ(result.error, "");
    seen.push_back(catalogue.GetSongModelWithId(id)->tag.value_or(""));
  });
  game::MainThread::MTProcess();
  EXPECT_EQ(seen, (std::vector<std::string>{"medium", "lists"}));
  // The same entry (a list keeps its place) with the new level and tile length.
  EXPECT_EQ(catalogue.GetSongModelWithId(id), entry);
  EXPECT_EQ(entry->tickPerTile, 240);

  const auto after = FilesOf(folder.SongFolder(id));
  EXPECT_EQ(after.at("backing.mp3"), before.at("backing.mp3"));
  EXPECT_EQ(after.at("source.mid"), before.at("source.mid"));
  EXPECT_NE(after.at("notes.mid"), before.at("notes.mid"));
  game::TileSequenceBuilder builder;
  ASSERT_TRUE(builder.OnInitMidiFile(Span(after.at("notes.mid")), entry->tickPerTile, false, ".mid"))
      << builder.LastError();
  EXPECT_EQ(builder.list_group_notes.size(), 80u);
  EXPECT_TRUE(StagingFolders(folder).empty());

  // A re-import of the file and a restart keep the choice.
  const game::MySongResult again = game::MySongImporter::ImportOne(folder, file, {});
  EXPECT_TRUE(again.storedBefore);
  EXPECT_EQ(again.song->tag, "medium");
  EXPECT_EQ(game::MySongImporter::ChoicesOf(folder, id).current, 2u);
  game::SongCatalogue restarted;
  game::MySongLibrary next(restarted, scratch.path().string());
  next.Load();
  EXPECT_EQ(restarted.GetSongModelWithId(id)->tag, "medium");

  // The import's own track asked for by number: the tiles come back; a drum part is refused.
  game::MySongImport::Options options;
  options.tileTrack = 1;
  EXPECT_TRUE(game::MySongImporter::ImportOne(folder, file, options).recharted);
  EXPECT_EQ(FilesOf(folder.SongFolder(id)).at("notes.mid"), before.at("notes.mid"));
  options.tileTrack = 3;
  const game::MySongResult drums = game::MySongImporter::ImportOne(folder, file, options);
  EXPECT_FALSE(drums.song);
  EXPECT_NE(drums.error.find("drum"), std::string::npos) << drums.error;
}

TEST_F(TileTrackRechartTest, AKeptFileThatCannotBeTrustedChangesNothing) {
  const fs::path source = fs::path(folder.SongFolder(id)) / "source.mid";
  const std::string kept = FilesOf(folder.SongFolder(id)).at("source.mid");
  const Bytes other = MidiFileBytes({Conductor(), Notes("Other", 40, 480, 60, 0)});
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: removed
    const char* reason;
  } cases[] = {
      {"cut short", kept.substr(0, kept.size() - 40), "runs past the end of the file"},
      {"missing", std::nullopt, "source.mid) is missing"},
      {"another file", std::string(other.begin(), other.end()), "is not the file it was made from"},
  };
  for (const Case& c : cases) {
    fs::remove(source);
    if (c.bytes) std::ofstream(source, std::ios::binary) << *c.bytes;
    const auto before = FilesOf(folder.SongFolder(id));
    const game::TileTrackChoices choices = game::MySongImporter::ChoicesOf(folder, id);
    EXPECT_NE(choices.list.error.find(c.reason), std::string::npos) << c.what << ": " << choices.list.error;
    EXPECT_TRUE(choices.list.options.empty()) << c.what;
    const game::RechartResult result = game::MySongImporter::RechartOne(folder, id, 2);
    EXPECT_FALSE(result.song) << c.what;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    EXPECT_EQ(FilesOf(folder.SongFolder(id)), before) << c.what;
    EXPECT_TRUE(StagingFolders(folder).empty()) << c.what;
  }
}

TEST_F(TileTrackRechartTest, AStopBeforeTheSwapLeavesTheOldSongWhole) {
  const auto before = FilesOf(folder.SongFolder(id));
  // Staged and never put in place: what a kill, or the game closing, before the swap leaves.
  std::string staged;
  const game::RechartResult result = game::MySongImporter::StageRechart(folder, id, 2, staged);
  ASSERT_EQ(result.error, "");
  EXPECT_EQ(FilesOf(staged).at("backing.mp3"), before.at("backing.mp3"));
  EXPECT_EQ(FilesOf(folder.SongFolder(id)), before);

  // The game closed with a rechart on its way: nothing changes, whether it was staged or not.
  game::MySongImporter::SetBackgroundWork(true);
  bool heard = false;
  {
    game::SongCatalogue catalogue;
    game::MySongLibrary library(catalogue, scratch.path().string());
    library.ChooseTileTrack(id, 2, [&](const game::RechartResult&) { heard = true; });
  }
  game::MainThread::MTProcess();
  EXPECT_FALSE(heard);
  EXPECT_EQ(FilesOf(folder.SongFolder(id)), before);

  // The next start removes what was staged and lists the song as it was.
  game::SongCatalogue catalogue;
  game::MySongLibrary library(catalogue, scratch.path().string());
  library.Load();
  EXPECT_TRUE(StagingFolders(folder).empty());
  EXPECT_EQ(catalogue.GetSongModelWithId(id)->tag, "easy");
}

}  // namespace
