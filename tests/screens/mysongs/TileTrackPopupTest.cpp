// The Tracks popup over a stored song: the track the tiles come from marked, only a playable other
// track asks the confirm question, a "No" changes nothing, a "Yes" makes the tiles again, clears the
// best (the favourite stays) and closes the popup.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/storage/MainThread.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/mysongs/TileTrackPopup.h"
#include "screens/mysongs/TileTrackRow.h"
#include "screens/popups/ConfirmPopup.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "songs/catalogue/SongCatalogue.h"
#include "songs/mysongs/MySongLibrary.h"
#include "tests/support/CleanEngineTest.h"
#include "tests/support/MidiBytes.h"
#include "tests/support/ScratchFolder.h"

namespace {

using testing_midi::MidiFileBytes;
using testing_midi::Notes;
using testing_midi::TrackBytes;

// Builds a real song from MIDI bytes, stores it in a scratch folder and loads it through the
// library, so the popup works on the same files and catalogue that a retile changes.
class TileTrackPopupTest : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    // The skip comes before any setup. GoogleTest still runs TearDown after it, which is why
    // TearDown has to cope with a null library.
    if (!std::filesystem::exists(engine::MidiSynth::kGeneralMidiSoundFont))
      GTEST_SKIP() << "the General MIDI soundfont is not installed";
    CleanEngineTest::SetUp();
    // A static switch that outlives the test, so TearDown turns background work on again.
    game::MySongImporter::SetBackgroundWork(false);
    game::PopupTemplates::Clear();
    game::ConfirmPopup::Register();
    game::TileTrackPopup::Register();
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", 300);
    popups = canvas->AddComponent<game::PopupController>();
    popups->_root = canvas;
    auto* services = engine::GameObject::Create("Services");
    services->AddComponent<game::MainThread>();
    helper = services->AddComponent<game::UserDataHelper>();
    helper->user_data = std::make_shared<game::UserDataModel>();

    TrackBytes conductor;
    // The conductor has no notes and takes index 0, so Melody, Flute and Kit are tracks 1, 2 and
    // 3, the numbers Row() takes. Kit is on channel 9 counted from zero, the General MIDI drum
    // channel.
    conductor.Name("Two Tunes").Tempo(0, 500000).End();
    const auto bytes = MidiFileBytes({conductor, Notes("Melody", 40, 480, 72, 0),
                                      Notes("Flute", 80, 240, 76, 1), Notes("Kit", 40, 240, 38, 9)});
    const game::ImportOutcome imported = game::MySongImport::FromBytes(bytes, "Two Tunes.mid", {});
    ASSERT_TRUE(imported) << imported.error;
    std::string error;
    // The song has to be on disk before the library below, opened on the same folder, loads it
    // into the catalogue.
    ASSERT_TRUE(game::MySongFolder(scratch.path().string()).Store(*imported.imported, error)) << error;
    song = imported.imported->song;
    library = std::make_unique<game::MySongLibrary>(catalogue, scratch.path().string());
    library->Load();
    // Gives the song both a best and a favourite, so the test can tell that one is cleared and the
    // other kept.
    helper->user_data->song_data.push_back(game::UserDataSong{song.id, 120, 2, 40});
    helper->user_data->AddSongFavorite(song.id);
  }
  void TearDown() override {
    // The library was built on the catalogue and goes first, while the catalogue and the engine
    // still exist.
    library.reset();
    game::MySongImporter::SetBackgroundWork(true);
    engine::Engine::Reset();
  }
  game::TileTrackPopup* Open() {
    game::TileTrackPopup::Open(song);
    Step(30);  // the zoom in, and the tracks read
    return engine::GameObject::Find("Popups/TileTracks")->GetComponent<game::TileTrackPopup>();
  }
  // Finds a row by its object name, which ends in the track number; null when the list has no such
  // row.
  game::TileTrackRow* Row(int number) {
    engine::GameObject* row =
        engine::GameObject::Find("Popups/TileTracks/Panel/List/Content/Track" + std::to_string(number));
    return row ? row->GetComponent<game::TileTrackRow>() : nullptr;
  }
  // Looks through all open popups, since Confirm opens on top of the Tracks popup.
  bool Asking() const {
    const auto& open = popups->currentPopups();
    return std::find(open.begin(), open.end(), game::PopupNames::Confirm) != open.end();
  }
  game::ConfirmPopup* Confirm() {
    return engine::GameObject::Find("Popups/Confirm")->GetComponent<game::ConfirmPopup>();
  }

  // Declared first and so destroyed last: the folder outlives the library that reads from it.
  testsupport::ScratchFolder scratch;
  game::PopupController* popups = nullptr;
  game::UserDataHelper* helper = nullptr;
  game::SongCatalogue catalogue;
  std::unique_ptr<game::MySongLibrary> library;
  game::SongDataModel song;
};

TEST_F(TileTrackPopupTest, OnlyAnotherPlayableTrackIsAskedForAndYesRetilesAndClearsTheBest) {
  game::TileTrackPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(Row(3), nullptr);
  // Melody is the track the import chose, so its row alone of these two carries the mark.
  EXPECT_TRUE(Row(1)->chosenMark->activeSelf());
  EXPECT_FALSE(Row(2)->chosenMark->activeSelf());
  EXPECT_EQ(Row(3)->detail->text(), "40 notes · drums make no tiles");

  for (const int number : {1, 3}) {  // the track the tiles come from, a drum part
    Row(number)->button->Press();
    EXPECT_FALSE(Asking()) << number;
  }
  Row(2)->button->Press();
  // Confirm() uses the object it finds without a null check, so a missing question has to end the
  // test here.
  ASSERT_TRUE(Asking());
  EXPECT_EQ(Confirm()->message->text(),
            "The tiles will come from “Flute”, and the song's best will be cleared.");
  // After "No" the tag is still "easy" and the best is still recorded, which is the state the
  // second round starts from.
  Confirm()->cancelBtn->Press();
  Step(30);
  EXPECT_EQ(catalogue.GetSongModelWithId(song.id)->tag, "easy");
  EXPECT_EQ(helper->user_data->song_data.size(), 1u);

  Row(2)->button->Press();
  Confirm()->confirmBtn->Press();
  // Runs the main-thread work by hand before the frames that let the popups close.
  game::MainThread::MTProcess();
  Step(30);
  // The change from "easy" to "medium" shows that the catalogue now holds tiles made from the
  // other track.
  EXPECT_EQ(catalogue.GetSongModelWithId(song.id)->tag, "medium");
  EXPECT_TRUE(helper->user_data->song_data.empty());
  EXPECT_TRUE(helper->user_data->IsFavoriteSong(song.id));
  EXPECT_TRUE(popups->currentPopups().empty());
}

}  // namespace
