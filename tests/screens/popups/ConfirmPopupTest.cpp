/*
 * Opens the confirm popup through the PopupController and records what it answers, as a question
 * with Yes and No or as a notice with Ok alone. However a popup ends, by button, back key or
 * replacement, its asker is expected to hear exactly one answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/popups/ConfirmPopup.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "tests/support/CleanEngineTest.h"

namespace {

// The template has to be registered before the controller can open the popup by name.
class ConfirmPopupTest : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    game::PopupTemplates::Clear();
    game::ConfirmPopup::Register();
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", 300);
    popups = canvas->AddComponent<game::PopupController>();
    popups->_root = canvas;
  }
  // Every opening appends to the same `answers`, so the vector shows the order of answers across
  // popups as well as their number.
  game::ConfirmPopup* Open(bool isConfirm) {
    popups->Popup(
        game::PopupNames::Confirm,
        game::ConfirmPopupData(
            "Quit", "Do you want to quit?", [this](bool answer) { answers.push_back(answer); }, isConfirm));
    Step(30);  // the zoom in
    return engine::GameObject::Find("Popups/Confirm")->GetComponent<game::ConfirmPopup>();
  }

  game::PopupController* popups = nullptr;
  std::vector<bool> answers;
};

TEST_F(ConfirmPopupTest, AQuestionAnswersYesOnceAndCloses) {
  game::ConfirmPopup* popup = Open(true);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title->text(), "Quit");
  EXPECT_EQ(popup->confirmTxt->text(), "<b>Yes</b>");
  EXPECT_TRUE(popup->cancelBtn->gameObject()->activeSelf());
  popup->confirmBtn->Press();
  popup->confirmBtn->Press();  // a second tap while it closes
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(popups->currentPopups().empty());
}

TEST_F(ConfirmPopupTest, ANoticeHasOnlyOkWhichAnswersFalseAndTheBackKeyDeclinesAQuestion) {
  game::ConfirmPopup* popup = Open(false);
  EXPECT_EQ(popup->confirmTxt->text(), "<b>Ok</b>");
  EXPECT_FALSE(popup->cancelBtn->gameObject()->activeSelf());
  popup->confirmBtn->Press();
  EXPECT_EQ(answers, std::vector<bool>{false});
  // Lets the notice finish closing before a question is opened under the same name.
  Step(30);

  Open(true);
  // The popup leaves the open list at once, but the answer is checked after the closing frames.
  engine::ScreenManager::HandleKeyBack();
  EXPECT_TRUE(popups->currentPopups().empty());
  Step(30);  // the zoom out
  EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "the asker is not left waiting";
}

TEST_F(ConfirmPopupTest, AQuestionReplacedBeforeItIsAnsweredIsDeclined) {
  Open(true);
  // Opening the second question declines the first, so `answers` already holds one false; the Yes
  // below then adds a single true for the second.
  game::ConfirmPopup* popup = Open(true);
  EXPECT_EQ(answers, std::vector<bool>{false});
  popup->confirmBtn->Press();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

}  // namespace
