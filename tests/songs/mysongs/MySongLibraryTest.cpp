// The player's own songs in the running game: stored ones and files placed in the folder found at
// start, a delete that takes the files, the catalogue entry and the best.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/storage/MainThread.h"
#include "songs/catalogue/SongCatalogue.h"
#include "songs/download/WebRequest.h"
#include "songs/mysongs/MySongImport.h"
#include "songs/mysongs/MySongLibrary.h"
#include "tests/support/MidiBytes.h"
#include "tests/support/ScratchFolder.h"

namespace {

using testing_midi::MidiFileBytes;
using testing_midi::TrackBytes;

// A piano song (one part, nothing to render) whose notes are `key`.
testing_midi::Bytes PianoSong(int key) {
  TrackBytes conductor, notes;
  conductor.Tempo(0, 500000).End();
  for (int i = 0; i < 20; ++i) notes.On(0, key).Off(240, key);
  return MidiFileBytes({conductor, notes.End()});
}

class MySongLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { game::MySongImporter::SetBackgroundWork(false); }
  void TearDown() override { game::MySongImporter::SetBackgroundWork(true); }
  testsupport::ScratchFolder scratch;
};

TEST_F(MySongLibraryTest, FindsStoredAndPlacedSongsAtStartAndDeletesWithTheBest) {
  const std::string data = scratch.path().string();
  const game::MySongFolder folder(data);
  const game::ImportOutcome stored = game::MySongImport::FromBytes(PianoSong(60), "Stored.mid", {});
  std::string error;
  ASSERT_TRUE(folder.Store(*stored.imported, error)) << error;
  const testing_midi::Bytes placed = PianoSong(64);
  std::ofstream(std::filesystem::path(folder.Root()) / "Placed.mid", std::ios::binary)
      .write(reinterpret_cast<const char*>(placed.data()), static_cast<std::streamsize>(placed.size()));

  game::SongCatalogue catalogue;
  std::vector<std::int32_t> forgotten;
  {
    game::MySongLibrary library(catalogue, data);
    library.forgetBest = [&](std::int32_t id) { forgotten.push_back(id); };
    library.Load();
    const std::int32_t storedId = stored.imported->song.id;
    EXPECT_NE(catalogue.GetSongModelWithId(storedId), nullptr);
    game::MainThread::MTProcess();  // the placed file's import reports on the main thread
    ASSERT_EQ(catalogue.mySongs.size(), 2u);
    EXPECT_EQ(catalogue.GetSongDataWithLocation(game::MySongImport::kLocation)->size(), 2u);

    const game::SongDataModel& song = *catalogue.GetSongModelWithId(storedId);
    const auto notes =
        library.StoredFile(game::WebRequest::CombineFileSong(game::WebRequest::CacheKey(song), "mid"));
    ASSERT_TRUE(notes);
    EXPECT_TRUE(std::filesystem::is_regular_file(*notes));

    ASSERT_TRUE(library.Delete(storedId));
    EXPECT_EQ(catalogue.GetSongModelWithId(storedId), nullptr);
    EXPECT_FALSE(folder.Holds(storedId));
    EXPECT_EQ(forgotten, std::vector<std::int32_t>{storedId});
  }
  // The next start imports the placed file no second time.
  game::SongCatalogue again;
  game::MySongLibrary library(again, data);
  library.Load();
  game::MainThread::MTProcess();
  EXPECT_EQ(again.mySongs.size(), 1u);
  EXPECT_EQ(folder.List().size(), 1u);
}

}  // namespace
