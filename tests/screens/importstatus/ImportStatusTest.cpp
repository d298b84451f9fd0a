// The import status over every screen: progress with its bar, then the new songs and the refusals,
// kept across scene loads, above the popups, out of the play scene's way, and dismissed.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/importstatus/ImportStatus.h"
#include "screens/importstatus/ImportStatusLayout.h"
#include "screens/menu/MenuScreens.h"
#include "shell/navigation/SceneConstant.h"
#include "songs/mysongs/MySongLibrary.h"
#include "tests/support/CleanEngineTest.h"

namespace {

using game::MySongLibrary;
using game::SceneConstant;

// A finished import that succeeded: the song is filled in and the error is left as constructed.
// `queued` is how many files still wait behind this one, so 0 marks the last of a batch.
game::MySongResult NewSong(int id, const std::string& title, std::size_t queued) {
  game::MySongResult result;
  result.path = "/music/" + title + ".mid";
  result.song.emplace();
  result.song->id = id;
  result.song->songName = title;
  result.queued = queued;
  return result;
}

// A finished import that failed: no song is set, and the error is the reason that the card quotes
// after "cannot be played:".
game::MySongResult Refused(const std::string& file, const std::string& why, std::size_t queued) {
  game::MySongResult result;
  result.path = "/music/" + file;
  result.error = why;
  result.queued = queued;
  return result;
}

// Builds the status over scenes that are otherwise empty and replaces its play action with one
// that records song ids, so a test can tell what Play asked for without starting a run.
class ImportStatusTest : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    engine::Screen::SetSize(540, 960);
    for (const std::string& name : {SceneConstant::Songlist, SceneConstant::Result, SceneConstant::GamePlay})
      engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
    // The first scene is up before the status is built, so each later Load checks that the status
    // outlives a scene change.
    engine::SceneManager::LoadSceneImmediate(SceneConstant::Songlist);
    status = game::ImportStatusLayout::Build();
    status->playSong = [this](const game::SongDataModel& song) { played.push_back(song.id); };
    Step();
  }
  void Load(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    Step(2);
  }
  // Presses and releases at the centre of the card's rectangle with a frame after each. The tap
  // goes through the input system, so it reaches whatever takes input at that point, which need
  // not be the card.
  void TapCard() {
    const engine::Vector2 at = status->card->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    engine::InputSystem::PointerDown(0, at);
    Step();
    engine::InputSystem::PointerUp(0, at);
    Step();
  }
  std::string Message() const { return status->message->text(); }

  game::ImportStatus* status = nullptr;
  std::vector<int> played;
};

// The progress event carries the path, the zero-based index of the file, the number of files and
// the fraction of the current file that is done. The card shows the index plus one: index 0 of 2
// reads "1 of 2".
TEST_F(ImportStatusTest, ABatchShowsItsProgressThenItsSongAndItsRefusalUntilTapped) {
  EXPECT_FALSE(status->Shown());
  MySongLibrary::OnImportProgress.Invoke("/music/Broken.mid", 0, 2, 0.0f);
  Step();
  ASSERT_TRUE(status->Shown());
  EXPECT_EQ(Message(), "Importing Broken.mid (1 of 2)");
  EXPECT_TRUE(status->bar->activeSelf());
  EXPECT_FALSE(status->play->gameObject()->activeSelf());

  // The refusal of the first file waits while the second imports.
  MySongLibrary::OnImported.Invoke(Refused("Broken.mid", "not a Standard MIDI File", 1));
  MySongLibrary::OnImportProgress.Invoke("/music/Waltz.mid", 1, 2, 0.5f);
  Step();
  EXPECT_EQ(Message(), "Importing Waltz.mid (2 of 2)");
  // The bar measures the whole batch, not the current file: one file finished and half of the
  // second gives (1 + 0.5) / 2 = 0.75.
  EXPECT_FLOAT_EQ(status->barFill->fillAmount, 0.75f);

  // Nothing is queued behind this file, so the batch ends and the held refusal is shown with it.
  // The new song comes first in the message although the refusal arrived earlier.
  MySongLibrary::OnImported.Invoke(NewSong(1000000007, "Waltz", 0));
  Step();
  EXPECT_EQ(Message(), "“Waltz” is in My songs.\nBroken.mid cannot be played: not a Standard MIDI File");
  EXPECT_FALSE(status->bar->activeSelf());
  EXPECT_TRUE(status->play->gameObject()->activeSelf());
  EXPECT_TRUE(status->dismissHint->gameObject()->activeSelf());

  // A refusal stays for as long as it takes to read it, and across screens.
  Step(60 * 20);
  Load(SceneConstant::Result);
  EXPECT_TRUE(status->Shown());
  TapCard();
  EXPECT_FALSE(status->Shown());
  // Dismissing drops the result as well as hiding the card, so it cannot come back on a later
  // screen. The tap on the card must not count as a press on Play either.
  EXPECT_FALSE(status->HasResult());
  EXPECT_TRUE(played.empty());
}

// With no refusal in the batch the card names the first song and counts the others: two imports
// give "Etude" and 1 more.
TEST_F(ImportStatusTest, NewSongsOnlyGoByThemselvesAndPlayStartsTheFirst) {
  MySongLibrary::OnImported.Invoke(NewSong(1000000001, "Etude", 1));
  MySongLibrary::OnImported.Invoke(NewSong(1000000002, "Prelude", 0));
  Step();
  EXPECT_EQ(Message(), "“Etude” and 1 more are in My songs.");
  // The display time turned into frames, with two extra to cover the rounding down and the frame
  // on which the card hides.
  Step(static_cast<int>(game::ImportStatus::kResultSeconds * 60) + 2);
  EXPECT_FALSE(status->Shown());

  // A new batch after the first has timed out. Play gets Nocturne and not Etude, which shows that
  // the old songs were cleared, and pressing it also closes the card.
  MySongLibrary::OnImported.Invoke(NewSong(1000000003, "Nocturne", 0));
  Step();
  status->play->Press();
  EXPECT_EQ(played, std::vector<int>{1000000003});
  EXPECT_FALSE(status->Shown());
}

// Four refusals arrive with 3, 2, 1 and 0 files left behind them. The first two get a line with
// their reason and the remaining 4 - 2 = 2 are only counted. With no new song there is nothing to
// play, so the button stays hidden.
TEST_F(ImportStatusTest, ManyRefusalsAreCountedPastTheFirstTwo) {
  for (std::size_t left : {3u, 2u, 1u, 0u})
    MySongLibrary::OnImported.Invoke(Refused("F" + std::to_string(left) + ".mid", "empty", left));
  Step();
  EXPECT_EQ(Message(),
            "F3.mid cannot be played: empty\nF2.mid cannot be played: empty\n2 more files cannot be played.");
  EXPECT_FALSE(status->play->gameObject()->activeSelf());
}

// Neither progress nor a result may cover the play scene. The result is kept while hidden and its
// display time does not run, so it is still there when the next scene loads.
TEST_F(ImportStatusTest, WaitsOutARunAndShowsWhatCameOfItAfter) {
  Load(SceneConstant::GamePlay);
  MySongLibrary::OnImportProgress.Invoke("/music/Waltz.mid", 0, 1, 0.3f);
  Step();
  EXPECT_FALSE(status->Shown());
  MySongLibrary::OnImported.Invoke(NewSong(1000000007, "Waltz", 0));
  Step(60 * 10);  // a result waiting under a run does not time out
  EXPECT_FALSE(status->Shown());
  Load(SceneConstant::Result);
  EXPECT_TRUE(status->Shown());
  EXPECT_EQ(Message(), "“Waltz” is in My songs.");
}

// Sends taps at one spot to two overlapping canvases and uses the shade's counter to tell which of
// them took the tap.
TEST_F(ImportStatusTest, IsAbovePopupsAndLetsTapsThroughWhileImporting) {
  // A popup's shade covers the whole window on the popups' canvas.
  engine::GameObject* popups = engine::UIFactory::CreateCanvas("Popups", game::MenuScreens::kPopupOrder);
  engine::Button* shade = engine::UIFactory::CreateButton("Shade", &popups->transform(), "");
  // Stretched over its whole canvas, the shade lies under the card's centre wherever the card is
  // placed.
  shade->GetComponent<engine::RectTransform>()->Stretch();
  int shadeTaps = 0;
  shade->onClick.AddListener([&] { ++shadeTaps; });

  MySongLibrary::OnImportProgress.Invoke("/music/Waltz.mid", 0, 1, 0.3f);
  Step();
  TapCard();
  EXPECT_EQ(shadeTaps, 1);  // the bar takes no tap
  EXPECT_TRUE(status->Shown());

  MySongLibrary::OnImported.Invoke(Refused("Waltz.mid", "empty", 0));
  Step();
  TapCard();
  // The count is still 1: once the card shows a result it takes the tap itself, and the popup
  // underneath does not hear it.
  EXPECT_EQ(shadeTaps, 1);
  EXPECT_FALSE(status->Shown());
}

}  // namespace
