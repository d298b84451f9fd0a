// The settings popup, its delete question and its profile header, driven by clicks at the paths an
// --input script uses, against a fake backend and sign-in.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/tiles/Haptic.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/popups/PageLink.h"
#include "screens/popups/ViewProfile.h"
#include "session/soundfx/SoundFx.h"
#include "shell/navigation/PopupNames.h"
#include "tests/screens/popups/PopupsFixture.h"

namespace {

using Names = std::vector<std::string>;
using testsupport::FakeCloudBackend;

// Adds two helpers to the fixture that supplies the popup controller, the user data helper and the
// fake services; the tests reach every control by its path under Popups/Setting/Panel.
class SettingPopupTest : public PopupsFixture {
 protected:
  // The 30 steps let the popup come up before it is looked up by path, so the returned component
  // belongs to the popup now on screen.
  game::SettingPopup* OpenSettings() {
    popups->Popup(game::PopupNames::Setting);
    Step(30);
    return engine::GameObject::Find("Popups/Setting")->GetComponent<game::SettingPopup>();
  }
  // Position in the parent's child list. A later sibling is drawn over an earlier one, so
  // comparing two indexes tells which popup is on top. The path must exist, because its transform
  // is read without a check, and the two objects compared must share a parent.
  static int SiblingIndex(const std::string& path) {
    const engine::Transform& t = engine::GameObject::Find(path)->transform();
    const auto& siblings = t.parent()->children();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), &t) - siblings.begin());
  }
};

TEST_F(SettingPopupTest, ShowsTheStoredSwitchesAndEachTapStoresItsOwnSetting) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "stored on" : "stored off");
    engine::Settings::SetInt(game::SoundFx::SOUND_SETTING_OPT, on ? 1 : 0);
    engine::Settings::SetInt(game::Haptic::HAPTIC_SETTING_OPT, on ? 1 : 0);
    // Kept opposite to the other two: with on = true the three keys go from 1, 1, 0 to 0, 0, 1, so
    // a row that copied its neighbour's value instead of flipping its own would fail.
    engine::Settings::SetInt(game::SoundFx::CACHING_BG_SONG, on ? 0 : 1);
    game::SoundFx::SetIsEnableSound(on);  // the switches read what their owners remember
    game::Haptic::SetIsEnable(on);
    game::SettingPopup* settings = OpenSettings();
    EXPECT_EQ(settings->versionText->text(), "v" + engine::AppInfo::Version());
    EXPECT_EQ(settings->soundToggle->isOn(), on);
    EXPECT_EQ(settings->hapticToggle->isOn(), on);
    EXPECT_FALSE(settings->apple->gameObject()->activeSelf());
    // 0 is the signed-out state of the button; the next test sees 1 after SignIn().
    EXPECT_EQ(settings->fb->currentState(), 0);

    for (const char* row : {"Sound", "Vibration", "MenuMusic"})
      Click(std::string("Popups/Setting/Panel/") + row, 1);
    EXPECT_EQ(engine::Settings::GetInt(game::SoundFx::SOUND_SETTING_OPT), on ? 0 : 1);
    EXPECT_EQ(engine::Settings::GetInt(game::Haptic::HAPTIC_SETTING_OPT), on ? 0 : 1);
    EXPECT_EQ(engine::Settings::GetInt(game::SoundFx::CACHING_BG_SONG), on ? 1 : 0);
    // Closing here also prepares the second pass, which opens the popup again to see the opposite
    // values.
    Click("Popups/Setting/Panel/Close");
    EXPECT_EQ(Open(), Names{});
  }
}

TEST_F(SettingPopupTest, SigningOutAsksFirstAndKeepsDiamondsAndSongs) {
  SignIn();
  // Two marks on the record that have to survive the sign-out: an amount and a bought song.
  helper->user_data->diamond = 123;
  helper->user_data->BuySong(49);
  game::SettingPopup* settings = OpenSettings();
  EXPECT_EQ(settings->fb->currentState(), 1);

  Click("Popups/Setting/Panel/Facebook");
  // The first tap only stacks the question on the settings; the sign-out itself waits for the
  // Confirm press.
  EXPECT_EQ(Open(), (Names{"Setting", "Confirm"}));
  EXPECT_EQ(ConfirmMessage(), "Do you want to logout this account?");
  EXPECT_GT(SiblingIndex("Popups/Confirm"), SiblingIndex("Popups/Setting")) << "the question is drawn on top";
  Click("Popups/Confirm/Panel/Confirm");
  EXPECT_FALSE(helper->IsLogin());
  // Only the identity goes: the profile id is emptied while the diamonds and songs checked next
  // stay in the same record.
  EXPECT_TRUE(helper->user_data->profile.facebook_id.empty());
  EXPECT_EQ(helper->user_data->diamond, 123);
  EXPECT_TRUE(helper->user_data->isSongBought(49));
  // The popup was not reopened, so this is the same button changing from 1 to 0 while it is on
  // screen.
  EXPECT_EQ(settings->fb->currentState(), 0) << "refreshed by the profile change";
  EXPECT_EQ(Open(), Names{"Setting"});
}

TEST_F(SettingPopupTest, SigningInShowsTheSpinnerThenClosesOrSaysItFailed) {
  struct Case {
    bool signInSucceeds;
    // An empty list means that the settings closed along with the spinner.
    Names openAfter;
  };
  // The failure comes first because it leaves the player signed out, as the success case needs. In
  // the other order the second tap on Facebook would find a signed-in player and ask about logging
  // out.
  for (const Case& c : {Case{false, {"Setting", "Confirm"}}, Case{true, {}}}) {
    SCOPED_TRACE(c.signInSucceeds ? "succeeds" : "fails");
    signIn->signInSucceeds = c.signInSucceeds;
    // Both passes queue the same good answer, so only signInSucceeds can make the outcomes differ.
    backend->replies["Login"].push_back(FakeCloudBackend::Ok({{"result_code", 0}, {"is_new", true}}));
    OpenSettings();
    Click("Popups/Setting/Panel/Facebook", 1);
    // Looked at right after the tap, while the sign-in is still under way; the 30 steps that
    // follow let it finish.
    EXPECT_EQ(Open(), (Names{"Setting", "Loading"}));
    Step(30);
    EXPECT_EQ(Open(), c.openAfter);
    EXPECT_EQ(helper->IsLogin(), c.signInSucceeds);
    // Only the failing pass leaves popups behind, and they must be closed before the next one
    // opens the settings.
    if (!c.signInSucceeds) {
      EXPECT_EQ(ConfirmMessage(), "Login Facebook Fail!");
      Click("Popups/Confirm/Panel/Confirm");
      Click("Popups/Setting/Panel/Close");
    }
  }
}

// No SignIn() here: the button takes the signed-out branch, which uses the plain Confirm popup
// instead of the DeleteAccount question and sends nothing to the backend.
TEST_F(SettingPopupTest, DeletingWithoutASignInOnlySaysSo) {
  OpenSettings();
  Click("Popups/Setting/Panel/DeleteAccount");
  EXPECT_EQ(Open(), (Names{"Setting", "Confirm"}));
  EXPECT_EQ(ConfirmMessage(), "You not sign in yet.");
  EXPECT_EQ(Sent("DeleteAccount"), 0);
}

TEST_F(SettingPopupTest, YesTwiceDeletesOnceAndTheSpinnerStaysHalfASecondAfterTheAnswer) {
  struct Case {
    const char* name;
    engine::CloudCallResult reply;
    bool pending;  // kept to be sent again at the next start
  };
  // Both answers end the session in the same way; they differ in whether the request is kept for
  // later. With result_code 0 nothing is pending, without an answer the deletion is.
  const Case cases[] = {{"online", FakeCloudBackend::Ok({{"result_code", 0}}), false},
                        {"offline", FakeCloudBackend::NoAnswer(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn();
    // Forgets the earlier requests; otherwise the online case's deletion would make the offline
    // case count 2.
    backend->sent.clear();
    backend->replies["DeleteAccount"].push_back(c.reply);
    OpenSettings();
    Click("Popups/Setting/Panel/DeleteAccount");
    EXPECT_EQ(Open(), (Names{"Setting", "DeleteAccount"}));
    // Pressed straight through the input system with no frame in between, like a double tap that
    // lands before the popup can react. The count of 1 below shows that the second press is
    // ignored.
    engine::InputSystem::ClickPath("Popups/DeleteAccount/Panel/Confirm");
    engine::InputSystem::ClickPath("Popups/DeleteAccount/Panel/Confirm");
    Step(2);  // the backend answers on the next frame
    EXPECT_EQ(Sent("DeleteAccount"), 1);
    EXPECT_EQ(Open(), (Names{"Setting", "DeleteAccount", "Loading"}));
    // The player is signed out as soon as the answer is in, even offline, while the popups are
    // still held open.
    EXPECT_FALSE(helper->IsLogin());
    EXPECT_EQ(helper->HasPendingAccountDelete(), c.pending);
    Step(25);  // 0.42 s after the answer
    EXPECT_EQ(Open(), (Names{"Setting", "DeleteAccount", "Loading"}));
    // Now 35 frames, about 0.58 s, after the answer: past the half second, so the spinner and the
    // question are gone and the settings remain.
    Step(10);
    EXPECT_EQ(Open(), Names{"Setting"});
    Click("Popups/Setting/Panel/Close");
    // Removes the mark the offline case stores, so that it does not outlive its case.
    engine::Settings::DeleteKey(game::UserDataHelper::kPendingDeleteKey);
  }
}

// Uses the same question as the deletion test but leaves by Cancel: the settings stay open below
// it, and both the session and the backend are untouched.
TEST_F(SettingPopupTest, NoInTheDeleteQuestionClosesItAndDeletesNothing) {
  SignIn();
  OpenSettings();
  Click("Popups/Setting/Panel/DeleteAccount");
  Click("Popups/DeleteAccount/Panel/Cancel");
  EXPECT_EQ(Open(), Names{"Setting"});
  EXPECT_EQ(Sent("DeleteAccount"), 0);
  EXPECT_TRUE(helper->IsLogin());
}

TEST_F(SettingPopupTest, TheHeaderShowsTheFacebookNameElseTheAppleNameElseAskToSignIn) {
  struct Case {
    const char* facebook;
    const char* apple;
    const char* shown;
    const char* initial;
  };
  // The first row has both names, so it proves the order. "bob" gives "B": the initial is put in
  // upper case. "Élodie" gives "É", which takes two bytes in UTF-8, so the initial has to be cut
  // by character and not by byte. With no name at all the initial is empty.
  const Case cases[] = {{"Alice", "Apple Al", "Alice", "A"},
                        {"", "bob", "bob", "B"},
                        {"", "", "LOGIN TO SAVE DATA", ""},
                        {"Élodie", "", "Élodie", "É"}};
  OpenSettings();
  auto* view = engine::GameObject::Find("Popups/Setting/Panel/Profile")->GetComponent<game::ViewProfile>();
  for (const Case& c : cases) {
    helper->user_data->profile.facebook_name = c.facebook;
    helper->user_data->profile.appleName = c.apple;
    // The names were written straight into the record, which tells nobody; the header reads them
    // again when this event fires.
    game::GameServices::OnGameProfileChange.Invoke();
    EXPECT_EQ(view->nameTxt->text(), c.shown);
    EXPECT_EQ(view->avatarInitial->text(), c.initial);
  }
}

TEST_F(SettingPopupTest, TheHeaderSignsInWhenSignedOutAndDoesNothingWhenSignedIn) {
  OpenSettings();
  // The backend's answer below carries no name, so the "Carol" in the header can only come from
  // this profile.
  signIn->profile = R"({"id":"carol","name":"Carol"})";
  backend->replies["Login"].push_back(FakeCloudBackend::Ok({{"result_code", 0}, {"is_new", true}}));
  Click("Popups/Setting/Panel/Profile");
  EXPECT_TRUE(helper->IsLogin());
  EXPECT_EQ(
      engine::GameObject::Find("Popups/Setting/Panel/Profile/Name")->GetComponent<engine::Text>()->text(),
      "Carol");
  Click("Popups/Setting/Panel/Profile");
  // The count is still 1 after the second tap: a signed-in header starts no new sign-in.
  EXPECT_EQ(Sent("Login"), 1);
}

TEST_F(SettingPopupTest, ThePageButtonsOpenTheShippedPagesAndListThem) {
  OpenSettings();
  for (const char* button : {"Privacy", "Terms", "Rate"})
    Click(std::string("Popups/Setting/Panel/") + button, 1);
  // Links are checked through the run report, where each opening leaves an entry in the order of
  // the taps.
  const auto& opened = engine::RunReport::Root()["openedUrls"];
  // Fatal on a mismatch, because the lines below index three entries.
  ASSERT_EQ(opened.size(), 3u);
  const std::string pages = "file://" + std::string(LANESONG_SOURCE_DIR) + "/assets/pages/";
  EXPECT_EQ(opened[0]["address"], pages + "privacy.html");
  EXPECT_EQ(opened[1]["address"], pages + "terms.html");
  EXPECT_EQ(opened[2]["address"], pages + "store.html");
  for (const auto& entry : opened) EXPECT_EQ(entry["opened"], true);
}

// Needs no popup, so it runs without the fixture, but it changes the global resource root and must
// put it back at the end.
TEST(PageLinkTest, WebAddressesPassAndPageNamesBecomeFileAddressesOfTheResources) {
  engine::Resources::SetRoot(std::string(LANESONG_SOURCE_DIR) + "/assets");
  const std::string pages = "file://" + std::string(LANESONG_SOURCE_DIR) + "/assets/pages/";
  // Web and mail addresses come back unchanged, and a page name turns into a file address if the
  // page exists. The rest give no address: a missing page, a path that climbs out of the
  // resources, an absolute path, another scheme and an empty string.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"https://example.org/privacy", "https://example.org/privacy"},
      {"mailto:team@example.org", "mailto:team@example.org"},
      {"pages/terms.html", pages + "terms.html"},
      {"pages/missing.html", std::nullopt},
      {"../CMakeLists.txt", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [address, expected] : cases)
    EXPECT_EQ(game::PageLink::Resolve(address), expected) << address;
  engine::Resources::SetRoot("assets");
}

}  // namespace
