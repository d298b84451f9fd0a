/*
 * Gives navigation tests a wired set of objects and one shared record of popup callbacks. SetUp
 * empties the templates and the record, builds the canvas with its controller, toast and fade, and
 * registers templates that run later, when a popup is first opened. A class that adds its own
 * SetUp has to call this one first, because it creates the objects behind popups and transition.
 */
#pragma once
// A clean engine with a popup controller (popups built under a root), a screen transition with
// its fade group, and two test popup templates: "Plain" and "Animated" (bottom-to-top animation).
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "shell/navigation/BotToTopAnimation.h"
#include "shell/navigation/Controller.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupTemplates.h"
#include "shell/navigation/ScreenTransition.h"
#include "tests/support/CleanEngineTest.h"

namespace navigation_test {

// Inline, so all sources that include this header share one list. Entries stand in the order the
// callbacks ran, which lets a test compare a whole sequence at once.
inline std::vector<std::string> calls;

// Writes one entry for each callback, made of the event and SceneName. The popup built from
// PlainTemplate is recorded as "actived Plain", so the entry follows the name it was opened by and
// not the name of the template object.
class RecordingPopup : public game::Controller {
 public:
  void OnActived(const std::any&) override { calls.push_back("actived " + SceneName()); }
  void OnShown(const std::any&) override { calls.push_back("shown " + SceneName()); }
  void OnHidden() override { calls.push_back("hidden " + SceneName()); }
  void OnDeactived() override { calls.push_back("deactived " + SceneName()); }
};

}  // namespace navigation_test

class NavigationFixture : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    game::PopupTemplates::Clear();
    navigation_test::calls.clear();
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", 50);
    popups = canvas->AddComponent<game::PopupController>();
    popups->_root = canvas;
    // The toast sits directly under the canvas that is also the popup root. Popups and toast are
    // therefore siblings, and their order decides which is drawn on top.
    engine::GameObject* toast = engine::UIFactory::CreateRect("Toast", canvas)->gameObject();
    popups->_toast = toast->AddComponent<engine::CanvasGroup>();
    popups->_toastText = engine::UIFactory::CreateText("Text", &toast->transform(), "");
    transition = canvas->AddComponent<game::ScreenTransition>();
    auto* fade =
        engine::UIFactory::CreateRect("Fade", canvas)->gameObject()->AddComponent<engine::CanvasGroup>();
    // Starts uncovered, so a test can tell a cover that was raised from one that was never
    // touched.
    fade->alpha = 0.0f;
    transition->transitionGroup = fade;

    game::PopupTemplates::Register("Popups/Plain", [](engine::Transform* parent) {
      engine::GameObject* root = engine::UIFactory::CreateRect("PlainTemplate", parent)->gameObject();
      root->AddComponent<navigation_test::RecordingPopup>()->doAnimation = true;  // but no animation
      return root;
    });
    game::PopupTemplates::Register("Popups/Animated", [](engine::Transform* parent) {
      engine::GameObject* root = engine::UIFactory::CreateRect("AnimatedTemplate", parent)->gameObject();
      auto* popup = root->AddComponent<navigation_test::RecordingPopup>();
      auto* anim = root->AddComponent<game::BotToTopAnimation>();
      anim->Background = root->AddComponent<engine::CanvasGroup>();
      anim->Panel = engine::UIFactory::CreateRect("Panel", root);
      popup->doAnimation = true;
      // This link makes the animation run: doAnimation is set on the plain template as well, which
      // has no animation and opens at once.
      popup->SceneAnimation = anim;
      return root;
    });
    Step();
  }
  void TearDown() override {
    // A test may leave the game paused with a scale of 0, which is global and would slow the next
    // test to a halt.
    engine::Time::timeScale = 1.0f;
    engine::Engine::Reset();
  }

  game::PopupController* popups = nullptr;
  game::ScreenTransition* transition = nullptr;
};
