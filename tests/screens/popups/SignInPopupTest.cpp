// The "SignIn" popup answers the sign-in's question once: the trimmed name, or cancelled.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenManager.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/popups/ConfirmPopup.h"
#include "screens/popups/SignInPopup.h"
#include "session/online/OnlineServices.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupTemplates.h"
#include "tests/support/CleanEngineTest.h"

namespace {

using Answer = std::optional<std::string>;

// Builds just enough for a question to appear: a canvas named "Popups", a controller on it and the
// two popups used here.
class SignInPopupTest : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    game::PopupTemplates::Clear();
    // Emptied before the popups are set up, so the hook the last test calls is one installed here
    // and not a leftover.
    game::UserDataHelper::askConfirm = nullptr;
    game::ConfirmPopup::Register();
    game::SignInPopup::Install();
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", 300);
    popups = canvas->AddComponent<game::PopupController>();
    // Popups are built under this root, which is why the tests find them as "Popups/SignIn" and
    // "Popups/Confirm".
    popups->_root = canvas;
  }
  void TearDown() override {
    engine::Engine::Reset();
    // The hooks are static and would outlast the test, so they are emptied once the engine objects
    // are gone.
    game::OnlineServices::askAccountName = nullptr;
    game::UserDataHelper::askConfirm = nullptr;
  }
  // Asks as the sign-in service does, through the session's hook.
  game::SignInPopup* Ask() {
    // Each call of the callback adds an element, so a question answered twice shows up as two
    // entries. The callback keeps this, so the fixture must outlive the question.
    game::OnlineServices::askAccountName([this](Answer name) { answers.push_back(std::move(name)); });
    Step(30);  // the zoom in
    return engine::GameObject::Find("Popups/SignIn")->GetComponent<game::SignInPopup>();
  }

  game::PopupController* popups = nullptr;
  // Empty while a question is open; an entry without a value means cancelled, which differs from
  // an empty name.
  std::vector<Answer> answers;
};

TEST_F(SignInPopupTest, EachWayOfLeavingAnswersOnceAndCloses) {
  struct Case {
    const char* what;
    std::string typed;
    // A plain function pointer, so the lambdas in the table cannot capture and get the popup as an
    // argument.
    void (*leave)(game::SignInPopup&);
    Answer expected;
  };
  const Case cases[] = {
      {"OK", "  alice ", [](game::SignInPopup& p) { p.okBtn->Press(); }, "alice"},
      {"Return", "bob", [](game::SignInPopup&) { engine::InputField::ReceiveKey("return"); }, "bob"},
      {"Cancel", "carol", [](game::SignInPopup& p) { p.cancelBtn->Press(); }, std::nullopt},
      {"the back key", "dave", [](game::SignInPopup&) { engine::ScreenManager::HandleKeyBack(); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    answers.clear();
    game::SignInPopup* popup = Ask();
    ASSERT_NE(popup, nullptr) << c.what;
    // The Return case depends on this: its key is sent to no particular field, so the name field
    // must have the focus as soon as the popup is up.
    EXPECT_TRUE(popup->nameField->isFocused()) << c.what;
    popup->nameField->SetText(c.typed);
    c.leave(*popup);
    // After Cancel or the back key, this press must not turn the cancelled answer into "carol" or
    // "dave"; after OK it must not add a second "alice".
    popup->okBtn->Press();  // a second tap while it closes
    Step(30);
    EXPECT_EQ(answers, std::vector<Answer>{c.expected}) << c.what;
    EXPECT_TRUE(popups->currentPopups().empty()) << c.what;
  }
}

// Three blanks trim to nothing, which is not taken as a name: no answer is given and the popup
// stays, so the same pointer can be used for the second try.
TEST_F(SignInPopupTest, OkWithOnlyBlanksKeepsThePopupOpenAndTheNextQuestionStartsEmpty) {
  game::SignInPopup* popup = Ask();
  popup->nameField->SetText("   ");
  popup->okBtn->Press();
  Step(30);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(popups->currentPopups(), std::vector<std::string>{"SignIn"});
  popup->nameField->SetText("erin");
  popup->okBtn->Press();
  Step(30);
  EXPECT_EQ(answers, std::vector<Answer>{"erin"});
  // "erin" was typed last, so an empty field proves that a new question clears the old text.
  EXPECT_EQ(Ask()->nameField->text(), "");
}

TEST_F(SignInPopupTest, TheBackendsCopyIsAskedInTheConfirmPopup) {
  std::vector<bool> yes;
  game::UserDataHelper::askConfirm("NOTICE", "Take the copy?", [&](bool answer) { yes.push_back(answer); });
  Step(30);
  auto* confirm = engine::GameObject::Find("Popups/Confirm")->GetComponent<game::ConfirmPopup>();
  EXPECT_EQ(confirm->title->text(), "NOTICE");
  EXPECT_EQ(confirm->message->text(), "Take the copy?");
  EXPECT_TRUE(confirm->cancelBtn->gameObject()->activeSelf()) << "a Yes/No question";
  confirm->confirmBtn->Press();
  // No step after the press: the answer has to arrive within the press itself, and exactly once.
  EXPECT_EQ(yes, std::vector<bool>{true});
}

}  // namespace
