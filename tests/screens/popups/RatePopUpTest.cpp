// The rating popup's outcomes with the built-in minimum of 3 stars: a low rating opens "Feedback"
// 0.25 s after the last star and writes nothing, a high one opens the store page and writes
// "KeyRate"; a second star restarts the wait, so one outcome follows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/MultiStateVisual.h"
#include "shell/navigation/PopupNames.h"
#include "tests/screens/popups/PopupsFixture.h"

namespace {

using Names = std::vector<std::string>;

// Reads outcomes from three places: the popups open, the addresses in the run report and the
// "KeyRate" setting.
class RatePopUpTest : public PopupsFixture {
 protected:
  game::RatePopUp* OpenRating() {
    popups->Popup(game::PopupNames::Rating);
    Step(30);
    return engine::GameObject::Find("Popups/Rating")->GetComponent<game::RatePopUp>();
  }
  static void Star(int number) {
    engine::InputSystem::ClickPath("Popups/Rating/Panel/Stars/Star" + std::to_string(number));
  }
  // Counts attempts, including pages that failed to open, since those are reported too; the entry
  // is absent until the first attempt.
  static std::size_t StorePagesOpened() {
    const auto& report = engine::RunReport::Root();
    return report.contains("openedUrls") ? report["openedUrls"].size() : 0u;
  }
};

TEST_F(RatePopUpTest, TheLastStarDecidesAQuarterSecondLater) {
  struct Case {
    std::vector<int> stars;  // tapped in one frame after another
    Names openAfter;
    bool rated;  // the store page opened and "KeyRate" written
  };
  // 3 is the lowest rating that counts as high. The pairs change their mind in both directions, so
  // the last star has to win: {4, 2} gives Feedback and {1, 5} the store.
  const Case cases[] = {
      {{2}, {"Feedback"}, false},    {{3}, {}, true},    {{5}, {}, true},
      {{4, 2}, {"Feedback"}, false}, {{1, 5}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stars));
    // The setting and the report outlive a popup, so each case clears what the one before left.
    engine::Settings::DeleteKey(game::RatePopUp::KeyRate);
    engine::RunReport::Clear();
    game::RatePopUp* rating = OpenRating();
    for (int star : c.stars) {
      Star(star);
      Step(1);
    }
    // Stars up to the last one tapped are lit: after {4, 2}, the first two are on and the rest are
    // off again.
    for (int i = 0; i < game::RatePopUp::kStars; ++i)
      EXPECT_EQ(rating->starVS[i]->currentState(), i < c.stars.back() ? 1 : 0) << "star " << i + 1;
    // With the frame stepped after the tap this makes 13 frames, about 0.22 s; the 4 below make
    // 17, about 0.28 s, so the two checks stand on either side of 0.25 s.
    Step(12);  // 0.2 s after the last star
    EXPECT_EQ(Open(), Names{"Rating"});
    Step(4);
    EXPECT_EQ(Open(), c.openAfter);
    EXPECT_EQ(StorePagesOpened(), c.rated ? 1u : 0u);
    // The default of -1 tells a key never written from a stored value.
    EXPECT_EQ(engine::Settings::GetInt(game::RatePopUp::KeyRate, -1), c.rated ? 1 : -1);
    Step(30);
    // A low rating leaves Feedback open, which would otherwise still be there in the next case.
    popups->forceCloseAllPopups();
  }
}

TEST_F(RatePopUpTest, LaterClosesUnlessAStarIsAlreadyDeciding) {
  OpenRating();
  Star(4);
  Step(1);
  // Two frames after the star the outcome is already pending, so Later is ignored and the store
  // page still opens.
  engine::InputSystem::ClickPath("Popups/Rating/Panel/Later");
  Step(1);
  EXPECT_EQ(Open(), Names{"Rating"});
  Step(30);
  EXPECT_EQ(StorePagesOpened(), 1u);

  game::RatePopUp* rating = OpenRating();
  EXPECT_EQ(rating->starVS[0]->currentState(), 0) << "the stars start unlit on every opening";
  EXPECT_EQ(rating->buttonVS->currentState(), 0);
  Click("Popups/Rating/Panel/Later");
  EXPECT_EQ(Open(), Names{});
  // The report was not cleared, so the count staying at 1 means this Later opened nothing.
  EXPECT_EQ(StorePagesOpened(), 1u);
}

TEST_F(RatePopUpTest, TheBackKeyDuringTheWaitLeavesWithoutAnOutcome) {
  for (const int star : {2, 5}) {
    SCOPED_TRACE(star);
    OpenRating();
    Star(star);
    // Three frames are 0.05 s, well inside the wait; the 60 after the back key would let a timer
    // still running fire.
    Step(3);
    engine::ScreenManager::HandleKeyBack();
    Step(60);
    EXPECT_EQ(Open(), Names{});
    EXPECT_EQ(StorePagesOpened(), 0u);
    EXPECT_FALSE(engine::Settings::HasKey(game::RatePopUp::KeyRate));
  }
}

TEST_F(RatePopUpTest, AStorePageThatCannotOpenWritesNothing) {
  setenv("LANESONG_SETTING_storeUrl", "pages/missing.html", 1);
  // Drops the settings already read, so that the store address is taken from the environment
  // variable.
  engine::BuildSettings::Reset();
  OpenRating();
  Star(5);
  Step(30);
  unsetenv("LANESONG_SETTING_storeUrl");
  EXPECT_FALSE(engine::Settings::HasKey(game::RatePopUp::KeyRate));
  EXPECT_EQ(Open(), Names{});
  // The failed attempt is reported with opened false, and the popup closes all the same.
  EXPECT_EQ(engine::RunReport::Root()["openedUrls"][0]["opened"], false);
}

}  // namespace
