/*
 * Checks the menu bars and tabs by raising the static events that screens, scrollers and services
 * use, then reading the resulting objects. Most tests build a small canvas by hand, so only the
 * fields a test fills in are there for the components to use. Movement is seen by stepping the
 * engine a fixed number of frames. The engine and the analytics list are global, so the fixture
 * resets both around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataModel.h"
#include "screens/menu/MenuBarElement.h"
#include "screens/menu/MenuBarGUI.h"
#include "screens/menu/MenuBottom.h"
#include "screens/menu/MenuBottomElement.h"
#include "screens/menu/MenuScreen.h"
#include "screens/menu/MenuTop.h"
#include "screens/menu/ReactScrollerMove.h"
#include "screens/menu/TabController.h"
#include "screens/menu/TabElement.h"
#include "screens/menu/TopBarElement.h"
#include "screens/menu/TopBarLevel.h"
#include "screens/songlist/SonglistScrollView.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/GameServices.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {
namespace {

// Sixty steps of the engine make one second of its time.
constexpr double kFrame = 1.0 / 60.0;

// Keeps just the event names, in the order logged, so a test can count them; the parameters are
// dropped.
struct RecordingAnalytics : AnalyticBase {
  std::vector<std::string> names;
  std::string id() const override { return "RecordingAnalytics"; }
  void LogEvent(const std::string& name, const std::vector<AnalyticParam>&) override {
    names.push_back(name);
  }
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The global list points at a member of the fixture, so TearDown has to empty it before the
    // fixture is destroyed.
    AnalyticHelper::analytics = {&analytics};
  }
  void TearDown() override {
    AnalyticHelper::analytics.clear();
    engine::Engine::Reset();
  }
  // Adding 0.5 rounds to the nearest frame: 0.6 s is 36 frames even if the division comes out just
  // under 36, which a bare cast would cut to 35.
  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine::Engine::Step(kFrame);
  }
  RecordingAnalytics analytics;
};

TEST_F(MenuTest, TheBottomBarShowsOnlyOnTheTabScreens) {
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Menu");
  auto* menu = canvas->AddComponent<MenuScreen>();
  menu->menuBot = engine::UIFactory::CreateRect("Bottom", canvas)->gameObject()->AddComponent<MenuBottom>();
  // Shown and hidden screens alternate, so each event after the first has to flip the bar; a bar
  // that ignored the event would fail on the next screen.
  for (auto [screen, shown] : {std::pair{"Challenge", false},
                               {"Songlist", true},
                               {"Result", false},
                               {"Discover", true},
                               {"GamePlay", false},
                               {"Leaderboard", true}}) {
    ScreenTransition::OnSceneChange.Invoke(screen);
    EXPECT_EQ(menu->menuBot->gameObject()->activeSelf(), shown) << screen;
  }
  EXPECT_TRUE(MenuScreen::loaded);
}

TEST_F(MenuTest, TheBottomHighlightFollowsTheScreenShownHoweverItWasReached) {
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Menu");
  auto* menu = canvas->AddComponent<MenuScreen>();
  menu->menuBot = engine::UIFactory::CreateRect("Bottom", canvas)->gameObject()->AddComponent<MenuBottom>();
  std::vector<MenuBottomElement*> buttons;
  // One button for each name in BottomBarScreens, with white for lit and black for unlit, so the
  // label colour alone tells the state.
  for (const std::string& screen : MenuBottomElement::BottomBarScreens) {
    auto* button = engine::UIFactory::CreateRect(screen, menu->menuBot->gameObject())
                       ->gameObject()
                       ->AddComponent<MenuBottomElement>();
    button->myScreen = screen;
    button->isDefaultOn = screen == "Songlist";
    button->activeState.color = engine::Color::White();
    button->deActiveState.color = engine::Color::Black();
    button->uiText = engine::UIFactory::CreateText("Label", &button->transform(), screen);
    buttons.push_back(button);
  }
  // The default highlight is read after one frame, before any screen event has been raised.
  engine::Engine::Step(kFrame);
  // Joins the names of all lit buttons, so a comparison with one name also proves that the others
  // are dark.
  auto lit = [&] {
    std::string names;
    for (MenuBottomElement* b : buttons)
      if (b->uiText->color == engine::Color::White()) names += b->myScreen + " ";
    return names;
  };
  EXPECT_EQ(lit(), "Songlist ");
  menu->menuBot->OnBottomElementTap("Instruments");
  EXPECT_EQ(lit(), "Instruments ");
  // No button is tapped here: the highlight has to move on the screen event alone.
  ScreenTransition::OnSceneChange.Invoke("Songlist");  // back by the back key or a Home button
  EXPECT_EQ(lit(), "Songlist ");
}

TEST_F(MenuTest, TheTopBarSlidesOnlyOnFastScrollsAwayFromTheEnds) {
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Menu");
  engine::RectTransform* bar = engine::UIFactory::CreateRect("Top", canvas);
  bar->Place({0.5f, 1.0f}, {0.0f, -20.0f}, {1080.0f, 170.0f});
  auto* top = bar->gameObject()->AddComponent<MenuTop>();
  // The bar has to be placed before MenuTop is added, because MenuTop takes its resting height
  // from where the bar is then; the hidden position is 200 above it, at 180.
  ASSERT_FLOAT_EQ(top->startAnchorY, -20.0f);
  struct Case {
    float velocity, position, y;
  };
  // The cases run on one bar and build on each other. 1200 hides it, -1000 is not fast enough to
  // bring it back, -1200 does, and 1000 is not fast enough to hide it again. At positions 1 and 0,
  // the two ends, even 3000 leaves it in place.
  for (Case c : {Case{1200.0f, 0.5f, 180.0f}, Case{-1000.0f, 0.5f, 180.0f}, Case{-1200.0f, 0.5f, -20.0f},
                 Case{1000.0f, 0.5f, -20.0f}, Case{3000.0f, 1.0f, -20.0f}, Case{3000.0f, 0.0f, -20.0f}}) {
    ReactScrollerMove::OnScrollRectChangeAction.Invoke(c.velocity, c.position);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, c.y) << c.velocity << " at " << c.position;
  }
  // Hides the bar first, so that the return to -20 below can come only from the screen change.
  ReactScrollerMove::OnScrollRectChangeAction.Invoke(1200.0f, 0.5f);
  StepSeconds(0.6);
  ScreenTransition::OnSceneChange.Invoke("Discover");
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(bar->anchoredPosition().y, -20.0f);
}

TEST_F(MenuTest, TopBarCountersAndTheLevelBadge) {
  UserDataModel record;
  record.diamond = 42;
  record.total_tile = 1234;
  record.total_free_revive = 3;
  // The whole part of 3.4 goes into the badge text and the remaining 0.4 is the progress towards
  // the next level.
  record.exp = 571;  // level 3.4
  using T = TopBarElement::ElementType;
  EXPECT_EQ(TopBarElement::TextFor(T::Level, record), "LV. 3");
  EXPECT_EQ(TopBarElement::TextFor(T::Diamond, record), "42");
  EXPECT_EQ(TopBarElement::TextFor(T::Tile, record), "1234");
  // Life has no counter text, so it gives an empty string and not a zero.
  EXPECT_EQ(TopBarElement::TextFor(T::Life, record), "");
  EXPECT_EQ(TopBarElement::TextFor(T::FreeRevive, record), "3");
  EXPECT_NEAR(TopBarLevel::Progress(record.TranslateEXPToLevel()), 0.4f, 1e-3f);
}

TEST_F(MenuTest, ATabShowsItsListAndTheCurrentTabChangesNothing) {
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Songlist");
  auto* tabs = canvas->AddComponent<TabController>();
  for (const char* name : {"hot", "piano"}) {
    auto* tab = engine::UIFactory::CreateRect(name, canvas)->gameObject()->AddComponent<TabElement>();
    tab->tab_name = name;
    tab->highlight = engine::UIFactory::CreateRect("Highlight", &tab->transform())->gameObject();
    tab->panelTab =
        engine::UIFactory::CreateRect("List", canvas)->gameObject()->AddComponent<SonglistScrollView>();
    tab->panelTab->canvasGroup = tab->panelTab->gameObject()->AddComponent<engine::CanvasGroup>();
    tabs->tabElement.push_back(tab);
  }
  std::vector<std::string> changes;
  // The callback writes to `changes` by reference; the subscription is declared after it and so is
  // destroyed first.
  auto subscription =
      TabController::OnChangeElement.Subscribe([&](const std::string& previous, SonglistScrollView* list) {
        changes.push_back(previous + ">" + list->gameObject()->name());
      });
  // The first tab is chosen by name on the controller, the second through its own element; both
  // routes have to raise the same event.
  tabs->ChangeElement("hot");
  tabs->tabElement[1]->TabChange();
  // Both lists are named "List", so these entries prove the previous tab and the number of
  // changes, not which list was passed.
  EXPECT_EQ(changes, (std::vector<std::string>{">List", "hot>List"}));
  EXPECT_EQ(tabs->currTab, "piano");
  // The list left behind is hidden by its CanvasGroup, transparent and deaf to taps, while its
  // object stays active.
  EXPECT_EQ(tabs->tabElement[0]->panelTab->canvasGroup->alpha, 0.0f);
  EXPECT_FALSE(tabs->tabElement[0]->panelTab->canvasGroup->blocksRaycasts);
  EXPECT_FALSE(tabs->tabElement[0]->highlight->activeSelf());
  EXPECT_TRUE(tabs->tabElement[1]->highlight->activeSelf());
  EXPECT_TRUE(tabs->tabElement[0]->panelTab->gameObject()->activeSelf());  // every list stays loaded

  // Asking for the tab already shown raises no further event: three requests in all leave two
  // changes and two "tab_click" entries.
  tabs->tabElement[1]->TabChange();
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(std::count(analytics.names.begin(), analytics.names.end(), "tab_click"), 2);
}

TEST_F(MenuTest, TheHighlightBarSelectsTheElementOfTheViewNamed) {
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Bar");
  auto* bar = canvas->AddComponent<MenuBarGUI>();
  for (const char* view : {"ViewHome", "ViewSetting"}) {
    auto* element = engine::UIFactory::CreateRect(view, canvas)->gameObject()->AddComponent<MenuBarElement>();
    element->viewTransition = view;
    element->wallImg = engine::UIFactory::CreateImage("Wall", &element->transform());
    bar->elements.push_back(element);
  }
  // The event carries just a view name; the element whose viewTransition equals it keeps its wall
  // image enabled and the other loses it.
  GameServices::OnSceneViewChanged.Invoke("ViewSetting");
  EXPECT_FALSE(bar->elements[0]->wallImg->enabled());
  EXPECT_TRUE(bar->elements[1]->wallImg->enabled());
}

}  // namespace
}  // namespace game
