/*
 * Records the hooks of small test screens in one shared list and compares it with the expected
 * order as screens, popup screens and the menu open and close. Screens are registered as scenes,
 * which load at the end of a frame and need a Step, while popup screens and the menu are built
 * from layouts as soon as they are asked for.
 */
#include <gtest/gtest.h>

#include <any>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenBase.h"
#include "tests/platform/ui/UiFixture.h"

using engine::ScreenManager;

namespace {

// Shared by all the screens, so it shows the order between them too; SetUp empties it before each
// test.
std::vector<std::string> events;

class TestScreen : public engine::ScreenBase {
 public:
  void OnEnable() override { events.push_back("enable " + gameObject()->name()); }
  void OnDisable() override { events.push_back("disable " + gameObject()->name()); }
  void SetData(const std::any& data) override {
    ScreenBase::SetData(data);
    // The pointer form of any_cast gives null for empty data or another type, so a screen opened
    // with {} logs no data line.
    if (const int* n = std::any_cast<int>(&data)) events.push_back("data " + std::to_string(*n));
  }
  void OnHide() override { events.push_back("hide " + gameObject()->name()); }
  void OnKeyBack() override {
    // Logged before the base class acts, because its handling of the key can close the screen and
    // log "hide" and "disable" in turn.
    events.push_back("back " + gameObject()->name());
    ScreenBase::OnKeyBack();
  }
};

engine::GameObject* BuildScreen(const std::string& name) {
  engine::GameObject* root = engine::UIFactory::CreateCanvas(name);
  root->AddComponent<TestScreen>();
  return root;
}

}  // namespace

class ScreenManagerTest : public UiFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first; the list is cleared after it, so nothing logged during its
    // set-up reaches a test.
    UiFixture::SetUp();
    events.clear();
    for (const char* name : {"Songlist", "Discover"})
      engine::SceneManager::RegisterScene(name, [name](engine::Scene&) { BuildScreen(name); });
    ScreenManager::RegisterLayout("PopUpChallenge", [] { return BuildScreen("PopUpChallenge"); });
    ScreenManager::RegisterLayout("Menu", [] { return BuildScreen("Menu"); });
  }
};

TEST_F(ScreenManagerTest, OpeningAScreenRunsItsHooksThenTheActiveCallback) {
  std::vector<std::string> started;
  auto sub =
      ScreenManager::onScreenStartChange.Subscribe([&](const std::string& n) { started.push_back(n); });
  ScreenManager::OpenScreen("Songlist", 7, [] { events.push_back("active"); });
  EXPECT_TRUE(events.empty());  // the scene loads at the end of the frame
  Step();
  ScreenManager::OpenScreen("Discover", {}, [] { events.push_back("active"); });
  Step();
  // The old screen is hidden and disabled before the new one is enabled, and the active callback
  // comes last, after the data has been delivered.
  EXPECT_EQ(events, (std::vector<std::string>{"enable Songlist", "data 7", "active", "hide Songlist",
                                              "disable Songlist", "enable Discover", "active"}));
  EXPECT_EQ(started, (std::vector<std::string>{"Songlist", "Discover"}));
  EXPECT_EQ(ScreenManager::currentScreenName(), "Discover");
  // A name that was never registered is refused with false.
  EXPECT_FALSE(ScreenManager::OpenScreen("Nowhere"));
}

TEST_F(ScreenManagerTest, PopupScreensAndTheMenuLayerStackAboveScreensAndTheBackKeyGoesToTheTop) {
  ScreenManager::OpenScreen("Songlist");
  Step();
  ScreenManager::LoadMenu("Menu");
  ScreenManager::LoadMenu("Menu");  // once only
  ScreenManager::OpenPopupScreen("PopUpChallenge", 42);
  EXPECT_EQ(ScreenManager::popupScreenCount(), 1);
  EXPECT_EQ(ScreenManager::topPopupScreen()->GetComponent<engine::Canvas>()->sortingOrder,
            ScreenManager::kPopupScreenOrder);
  EXPECT_EQ(ScreenManager::menu()->GetComponent<engine::Canvas>()->sortingOrder, ScreenManager::kMenuOrder);

  engine::InputSystem::Key("escape", true);
  Step();
  EXPECT_EQ(ScreenManager::popupScreenCount(), 0);
  // The key has to be released before it can count as a new press; the second one then reaches the
  // screen below, since the popup screen is gone.
  engine::InputSystem::Key("escape", false);
  engine::InputSystem::Key("escape", true);
  Step();
  // "enable Menu" appears once despite the two loads, and there is no "back Menu": the key passes
  // the menu by.
  EXPECT_EQ(events, (std::vector<std::string>{"enable Songlist", "enable Menu", "enable PopUpChallenge",
                                              "data 42", "back PopUpChallenge", "hide PopUpChallenge",
                                              "disable PopUpChallenge", "back Songlist"}));
  ScreenManager::HideMenu();
  EXPECT_FALSE(ScreenManager::isMenuShown());
  ScreenManager::ShowMenu();
  EXPECT_TRUE(ScreenManager::isMenuShown());
}
