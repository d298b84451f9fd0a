/*
 * Follows popups through the controller's stack and through the callbacks they record. Popup adds
 * a name to the stack, and closing works by name or on the top entry. Unanimated popups run their
 * callbacks inside the call, so those tests need no frames, while animated ones need steps before
 * the closing callbacks arrive. The remaining tests cover scene changes, toasts, the single
 * instance and the back key.
 */
#include "platform/core/Scene.h"
#include "tests/shell/navigation/NavigationFixture.h"

using navigation_test::calls;
using Calls = std::vector<std::string>;

class PopupControllerTest : public NavigationFixture {};

TEST_F(PopupControllerTest, CurrentIsEmptyWithNoPopupAndNoSceneController) {
  EXPECT_EQ(popups->Current(), "Empty");
}

// Opening twice gives two stack entries but one object, as the log counts of 1 show. Closing by
// name removes both entries, yet hidden and deactived run just once.
TEST_F(PopupControllerTest, OpeningTwiceAndClosingByNameOnceLeavesNoEntry) {
  engine::LogCapture log;
  popups->Popup("Plain");
  popups->Popup("Plain");
  EXPECT_EQ(popups->currentPopups(), (Calls{"Plain", "Plain"}));
  EXPECT_EQ(popups->Current(), "Plain");
  EXPECT_EQ(log.Count("new popup: Popups/Plain"), 1);
  EXPECT_EQ(log.Count("load popup: Plain"), 1);
  bool closed = false;
  popups->Close("Plain", false, [&] { closed = true; });
  EXPECT_TRUE(popups->currentPopups().empty());
  EXPECT_TRUE(closed);
  EXPECT_EQ(calls, (Calls{"actived Plain", "shown Plain", "actived Plain", "shown Plain", "hidden Plain",
                          "deactived Plain"}));
  EXPECT_FALSE(engine::GameObject::Find("Popups/Plain")->activeSelf());  // kept, inactive
}

// A close with nothing to close still runs its callback, so code waiting on it is not left
// hanging. A failed open leaves neither a stack entry nor a recorded callback.
TEST_F(PopupControllerTest, ClosingAPopupNeverLoadedOnlyRunsTheCallbackAndAMissingTemplateChangesNothing) {
  int callbacks = 0;
  popups->Close("Rating", true, [&] { ++callbacks; });
  popups->Close(true, [&] { ++callbacks; });  // nothing on the stack
  EXPECT_EQ(callbacks, 2);

  engine::LogCapture log;
  popups->Popup("Rating");
  EXPECT_TRUE(log.Contains("Cannot load popup: Popups/Rating"));
  EXPECT_TRUE(log.Contains("cannot load new popup!"));
  EXPECT_TRUE(popups->currentPopups().empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(PopupControllerTest, APopupWithDoAnimationButNoAnimationOpensAndClosesAtOnce) {
  popups->Popup("Plain");
  EXPECT_EQ(calls, (Calls{"actived Plain", "shown Plain"}));
  // Asks for an animated close on a popup that has none, and passes a null callback, which the
  // controller has to accept.
  popups->Close(true, nullptr);
  EXPECT_EQ(calls, (Calls{"actived Plain", "shown Plain", "hidden Plain", "deactived Plain"}));
}

TEST_F(PopupControllerTest, AnimatedPopupsFinishOpeningAndClosingWhenTheirUnscaledAnimationEnds) {
  engine::Time::timeScale = 0.0f;  // the game is paused
  popups->Popup("Animated");
  EXPECT_EQ(calls, (Calls{"actived Animated"}));
  // Twenty steps fall short of the 0.5 s animation and forty pass it, so "shown" has to come in
  // between although scaled time stands still.
  Step(20);
  EXPECT_EQ(calls.size(), 1u);
  Step(20);  // past 0.5 s
  EXPECT_EQ(calls, (Calls{"actived Animated", "shown Animated"}));

  bool closed = false;
  popups->Close("Animated", true, [&] { closed = true; });
  EXPECT_TRUE(popups->currentPopups().empty());  // off the stack at once
  EXPECT_FALSE(closed);
  Step(40);
  EXPECT_TRUE(closed);
  EXPECT_EQ(calls.back(), "deactived Animated");
}

// Closing goes from the top of the stack down: Plain first, then Animated. No step follows the
// call, so the animated popup has to be hidden inside it as well.
TEST_F(PopupControllerTest, ForceCloseAllClosesEveryPopupWithoutAnimation) {
  popups->Popup("Animated");
  Step(40);
  popups->Popup("Plain");
  popups->forceCloseAllPopups();
  EXPECT_TRUE(popups->currentPopups().empty());
  EXPECT_EQ(calls, (Calls{"actived Animated", "shown Animated", "actived Plain", "shown Plain",
                          "hidden Plain", "deactived Plain", "hidden Animated", "deactived Animated"}));
}

TEST_F(PopupControllerTest, SceneClosesPopupsHidesTheSceneControllerAndTheNewScenesControllerIsActivated) {
  for (const char* name : {"First", "Second"})
    engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
      engine::GameObject::Create("Background");  // the first root object with a Controller wins
      engine::GameObject::Create(name)->AddComponent<navigation_test::RecordingPopup>();
    });
  popups->Scene("First");
  Step();
  EXPECT_EQ(popups->Current(), "First");
  popups->Popup("Plain");
  popups->Scene("Second");
  Step();
  // The order is the point here: open popups close first, then the old scene's controller is
  // hidden, and only then is the new one activated.
  EXPECT_EQ(calls,
            (Calls{"actived First", "shown First", "actived Plain", "shown Plain", "hidden Plain",
                   "deactived Plain", "hidden First", "deactived First", "actived Second", "shown Second"}));
  EXPECT_EQ(popups->Current(), "Second");
}

TEST_F(PopupControllerTest, AToastShowsForAboutOneAndAHalfSecondsAndASecondOneWhileShowingIsDropped) {
  engine::GameObject* toast = popups->_toast->gameObject();
  EXPECT_FALSE(toast->activeSelf());
  popups->Toast("Saved");
  popups->Toast("Dropped");
  EXPECT_TRUE(toast->activeSelf());
  EXPECT_EQ(popups->_toastText->text(), "Saved");
  // After 30 steps the toast is still fully opaque, and after 90 it is inactive.
  Step(30);
  EXPECT_FLOAT_EQ(popups->_toast->alpha, 1.0f);
  Step(60);
  EXPECT_FALSE(toast->activeSelf());
}

TEST_F(PopupControllerTest, AToastIsDrawnOverPopupsOpenBeforeAndWhileItShows) {
  engine::Transform& toast = popups->_toast->transform();
  // Later siblings are drawn over earlier ones, so the toast is on top when its index is the last:
  // 3 among four children.
  const auto isLast = [&] { return toast.GetSiblingIndex() + 1 == toast.parent()->childCount(); };
  popups->Popup("Plain");
  popups->Toast("Saved");
  EXPECT_TRUE(isLast());
  popups->Popup("Animated");  // built while the toast shows
  EXPECT_TRUE(isLast());
  // The two calls close Animated and then Plain. Plain is then shown again without being built, so
  // the toast has to be moved to the end on that path too.
  popups->Close(false, nullptr);
  popups->Close(false, nullptr);
  popups->Popup("Plain");  // opened again from its kept copy
  EXPECT_TRUE(isLast());
}

TEST_F(PopupControllerTest, ASecondControllerDestroysItself) {
  auto* second = engine::GameObject::Create("Second")->AddComponent<game::PopupController>();
  EXPECT_EQ(game::PopupController::Instance(), popups);
  // The second controller leaves Instance alone from the start, but its object disappears only
  // once a frame has run.
  Step();
  EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
  (void)second;
}

TEST_F(PopupControllerTest, TheBackKeyClosesTheTopPopupBeforeAnyScreenSeesIt) {
  popups->Popup("Plain");
  popups->Popup("Animated");
  // One press takes one popup. Animated leaves the stack at once, without waiting for its closing
  // animation, so a second press already reaches Plain.
  engine::ScreenManager::HandleKeyBack();
  EXPECT_EQ(popups->currentPopups(), (Calls{"Plain"}));
  engine::ScreenManager::HandleKeyBack();
  EXPECT_TRUE(popups->currentPopups().empty());
  EXPECT_FALSE(popups->CloseTopOnBack()) << "with no popup the key goes on to the screens";
}
