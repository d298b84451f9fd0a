/*
 * Checks how the view manager switches between panels that it finds by name. Showing a panel hides
 * the others and moves the former name into lastView, from which BackToLastView takes its target.
 * HideAllView switches off the common parent, so coming back has to switch it on again.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "shell/navigation/DialogMessage.h"
#include "shell/navigation/ViewHome.h"
#include "shell/navigation/ViewManager.h"
#include "shell/navigation/ViewSetting.h"

// Home, setting and dialog are children of the group, while the badge stands outside it. The badge
// can therefore change only through the setting's subViewInActive list, not by the group being
// hidden.
class ViewManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::GameObject* go = engine::GameObject::Create("Views");
    manager = go->AddComponent<game::ViewManager>();
    group = engine::GameObject::Create("Group", &go->transform());
    manager->groupView = group;
    home = engine::GameObject::Create("Home", &group->transform())->AddComponent<game::ViewHome>();
    setting = engine::GameObject::Create("Setting", &group->transform())->AddComponent<game::ViewSetting>();
    dialog = engine::GameObject::Create("Dialog", &group->transform())->AddComponent<game::DialogMessage>();
    // Set by hand, so the dialog answers to "Message"; the other two panels are left to get their
    // names themselves.
    dialog->viewID = "Message";
    badge = engine::GameObject::Create("Badge");
    setting->subViewInActive.emplace_back(badge);
    for (game::ViewElement* v : std::initializer_list<game::ViewElement*>{home, setting, dialog})
      manager->panelViews.emplace_back(v);
  }
  void TearDown() override { engine::Engine::Reset(); }

  game::ViewManager* manager;
  engine::GameObject* group;
  engine::GameObject* badge;
  game::ViewHome* home;
  game::ViewSetting* setting;
  game::DialogMessage* dialog;
};

TEST_F(ViewManagerTest, PanelsAreNamedAfterTheirClassAndShowingOneHidesTheOthers) {
  EXPECT_EQ(game::ViewManager::instance(), manager);
  manager->ShowView("ViewSetting");
  EXPECT_TRUE(setting->gameObject()->activeSelf());
  EXPECT_FALSE(home->gameObject()->activeSelf());
  EXPECT_FALSE(badge->activeSelf());  // inactive while the settings show
  EXPECT_EQ(manager->currentView, "ViewSetting");
  EXPECT_EQ(manager->lastView, "");
}

// With nothing to return to, the fallback is ViewHome. lastView stays empty instead of taking
// ViewSetting, so this way back does not count as an ordinary switch.
TEST_F(ViewManagerTest, BackToLastViewWithNoLastViewShowsViewHome) {
  manager->ShowView("ViewSetting");
  manager->BackToLastView();
  EXPECT_EQ(manager->currentView, "ViewHome");
  EXPECT_TRUE(home->gameObject()->activeSelf());
  EXPECT_EQ(manager->lastView, "");
}

// lastView goes from ViewHome to ViewSetting when all is hidden, because the view just hidden is
// the one to bring back. Its side effects return with it: the badge is inactive again.
TEST_F(ViewManagerTest, HideAllRemembersTheViewAndBackShowsItAgain) {
  manager->ShowView("ViewHome");
  manager->ShowView("ViewSetting");
  EXPECT_EQ(manager->lastView, "ViewHome");
  manager->HideAllView();
  EXPECT_FALSE(group->activeSelf());
  EXPECT_EQ(manager->lastView, "ViewSetting");
  manager->BackToLastView();
  EXPECT_TRUE(group->activeSelf());
  EXPECT_EQ(manager->currentView, "ViewSetting");
  EXPECT_FALSE(badge->activeSelf());
}

TEST_F(ViewManagerTest, AMessageDialogHidesItselfAfterTwoUnscaledSeconds) {
  manager->ShowView("Message");
  EXPECT_TRUE(dialog->gameObject()->activeSelf());
  // 110 frames are about 1.83 s and the 20 after them bring the total to about 2.17 s, so the two
  // checks stand on either side of the 2 s limit.
  for (int i = 0; i < 110; ++i) engine::Engine::Step(1.0 / 60.0);
  EXPECT_TRUE(dialog->gameObject()->activeSelf());
  for (int i = 0; i < 20; ++i) engine::Engine::Step(1.0 / 60.0);
  EXPECT_FALSE(dialog->gameObject()->activeSelf());
}
