/*
 * Runs screen changes through the fixture's transition and checks what is visible and recorded at
 * each stage. A smooth change raises the cover, swaps the screen behind it, reports completion and
 * then fades out. currentScene and prevScene keep the last two names, which is what going back
 * relies on. The final test covers popup screens and the menu, which live in the screen manager.
 */
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenBase.h"
#include "tests/shell/navigation/NavigationFixture.h"

using Calls = std::vector<std::string>;

class ScreenTransitionTest : public NavigationFixture {
 protected:
  void SetUp() override {
    // Has to come first, as it creates the transition that the tests use.
    NavigationFixture::SetUp();
    for (const char* name : {"Songlist", "Discover", "Result"})
      engine::SceneManager::RegisterScene(name, [](engine::Scene&) {
        engine::UIFactory::CreateCanvas("Screen")->AddComponent<engine::ScreenBase>();
      });
  }
  // Steps far enough for the change to be finished, so that a test can set up a known screen
  // before the part it checks.
  void Change(const std::string& name, bool smooth) {
    transition->ChangeScreen(name, smooth, nullptr);
    Step(40);
  }
};

// The checks follow the cover. After 5 steps it is still rising and nothing has changed, after 25
// the new screen is in and the callback has run, and after 45 the cover is gone.
TEST_F(ScreenTransitionTest, OnCompleteRunsOnceTheNewScreenIsActiveAndBeforeTheFadeOut) {
  std::vector<std::string> changes;
  auto sub =
      game::ScreenTransition::OnSceneChange.Subscribe([&](const std::string& n) { changes.push_back(n); });
  bool completed = false;
  transition->ChangeScreen("Result", true, [&] {
    completed = true;
    EXPECT_EQ(engine::ScreenManager::currentScreenName(), "Result");
    EXPECT_FLOAT_EQ(transition->transitionGroup->alpha, 1.0f);  // fully covered, not fading out yet
    EXPECT_EQ(transition->currentScene, "");                    // set after OnComplete
  });
  Step(5);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(changes.empty());  // the change starts when the cover is up
  Step(20);
  EXPECT_TRUE(completed);
  EXPECT_EQ(changes, (Calls{"Result"}));
  EXPECT_EQ(transition->currentScene, "Result");
  Step(20);
  EXPECT_FLOAT_EQ(transition->transitionGroup->alpha, 0.0f);
}

// Asking for the screen already shown leaves the callback unrun, even for a smooth change. A
// caller must not count on it to go on.
TEST_F(ScreenTransitionTest, ChangingToTheCurrentScreenOnlyLogsSceneIsReady) {
  Change("Songlist", false);
  engine::LogCapture log;
  bool completed = false;
  transition->ChangeScreen("Songlist", true, [&] { completed = true; });
  Step(40);
  EXPECT_EQ(log.Count("Scene is ready", engine::LogLevel::Warning), 1);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(transition->transitionGroup->alpha, 0.0f);
}

// Current and previous trade places on each return: Discover with Songlist behind it, then
// Songlist with Discover, then Discover with Songlist again. The name passed in counts only while
// no screen is known.
TEST_F(ScreenTransitionTest, GoingBackTwiceTogglesBetweenTheLastTwoScreens) {
  transition->TryBackToPrevOrNextScene("Songlist", false);  // nothing known yet: the fallback
  Step();
  Change("Discover", true);
  EXPECT_EQ(transition->prevScene, "Songlist");
  transition->TryBackToPrevOrNextScene("Songlist", false);
  Step();
  EXPECT_EQ(transition->currentScene, "Songlist");
  transition->TryBackToPrevOrNextScene("Songlist", false);
  Step();
  EXPECT_EQ(transition->currentScene, "Discover");
  EXPECT_EQ(transition->prevScene, "Songlist");
}

TEST_F(ScreenTransitionTest, PopupScreensAndTheMenuGoThroughTheScreenManager) {
  engine::ScreenManager::RegisterLayout("PopUpChallenge", [] {
    engine::GameObject* root = engine::UIFactory::CreateCanvas("Challenge");
    root->AddComponent<engine::ScreenBase>();
    return root;
  });
  engine::ScreenManager::RegisterLayout("Menu", [] { return engine::UIFactory::CreateCanvas("Menu"); });
  engine::ScreenManager::LoadMenu("Menu");
  transition->OpenPopUp("PopUpChallenge", 12345);
  // The number travels as std::any, so the cast has to name the exact type that was stored; any
  // other type throws.
  EXPECT_EQ(std::any_cast<int>(engine::ScreenManager::topPopupScreen()->data()), 12345);
  transition->ClosePopUp();
  EXPECT_EQ(engine::ScreenManager::popupScreenCount(), 0);
  transition->HideMenu();
  EXPECT_FALSE(engine::ScreenManager::isMenuShown());
  transition->ShowMenu();
  EXPECT_TRUE(engine::ScreenManager::isMenuShown());
}
