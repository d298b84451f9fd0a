/*
 * Follows the song list popup through opening, closing and opening again, by reading the panel's
 * height and the shade's opacity between frames. The fixture registers the popup's template and
 * gives the controller a canvas to open it under. The order matters: the template must be
 * registered before the controller is asked for the popup by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/songlist/SongListPopup.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "tests/support/CleanEngineTest.h"

namespace game {
namespace {

class SongListPopupTest : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    engine::Settings::Close();
    PopupTemplates::Clear();
    SongListPopup::Register();
    engine::GameObject::Create("Player")->AddComponent<UserDataHelper>()->user_data =
        std::make_shared<UserDataModel>();
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", 50);
    popups = canvas->AddComponent<PopupController>();
    popups->_root = canvas;
    Step();
  }
  void TearDown() override {
    // The test stops the clock, and this setting is global, so it is put back for the tests that
    // follow.
    engine::Time::timeScale = 1.0f;
    PopupTemplates::Clear();
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::FontLibrary::Clear();
  }

  // The height is relative to the parent, with 0 as the panel's resting place and negative values
  // below it.
  static float PanelY() {
    return engine::GameObject::Find("Popups/SongList/Panel")->transform().localPosition.y;
  }

  PopupController* popups = nullptr;
};

TEST_F(SongListPopupTest, SlidesUpOverAFadingShadeAndStaysUntilItHasDroppedAway) {
  engine::Time::timeScale = 0.0f;  // opened over a paused game: the animation runs on unscaled time
  popups->Popup(PopupNames::SongList, std::vector<SongDataModel>{});
  engine::GameObject* popup = engine::GameObject::Find("Popups/SongList");
  ASSERT_NE(popup, nullptr);
  engine::GameObject* shadeObject = engine::GameObject::Find("Popups/SongList/Shade");
  ASSERT_NE(shadeObject, nullptr);
  auto* shade = shadeObject->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(shade, nullptr);
  EXPECT_FLOAT_EQ(PanelY(), -1000.0f);  // starts a screen below its place
  EXPECT_FLOAT_EQ(shade->alpha, 0.0f);
  Step(40);  // past the 0.5 s slide
  EXPECT_FLOAT_EQ(PanelY(), 0.0f);
  EXPECT_FLOAT_EQ(shade->alpha, 1.0f);

  popup->GetComponent<SongListPopup>()->OnClose();
  // The controller drops the popup from its open list at once, while the object stays active to
  // finish its slide.
  EXPECT_TRUE(popups->currentPopups().empty());
  // 15 steps land in the middle of the slide and 25 more go past its end, 40 in all as for the
  // opening.
  Step(15);
  EXPECT_TRUE(popup->activeSelf()) << "still dropping away";
  EXPECT_LT(PanelY(), 0.0f);
  Step(25);
  EXPECT_FALSE(popup->activeSelf());

  popups->Popup(PopupNames::SongList, std::vector<SongDataModel>{});  // opens again from below
  // The second opening must reset the panel; without that it would start wherever the closing
  // slide left it.
  EXPECT_FLOAT_EQ(PanelY(), -1000.0f);
}

}  // namespace
}  // namespace game
