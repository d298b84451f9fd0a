#pragma once
// The popups with the services they act through: a player record kept in a scratch data folder, a
// fake backend and sign-in, the profile-changed notification raised on every account change (as the
// session does), and the resources folder of the source tree for the shipped pages. Headless, so an
// opened address is only logged and reported.
#include <memory>
#include <string>

#include "data/storage/MainThread.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UIFactory.h"
#include "player/FacebookManager.h"
#include "player/LocalParserInitialize.h"
#include "player/UserDataHelper.h"
#include "screens/popups/ConfirmPopup.h"
#include "screens/popups/DeleteAcountPopup.h"
#include "screens/popups/FeedbackPopup.h"
#include "screens/popups/LoadingPopup.h"
#include "screens/popups/RatePopUp.h"
#include "screens/popups/SettingPopup.h"
#include "session/services/GameServices.h"
#include "session/soundfx/SoundFx.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupTemplates.h"
#include "tests/support/CleanEngineTest.h"
#include "tests/support/FakeOnline.h"
#include "tests/support/ScratchFolder.h"

class PopupsFixture : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    engine::AppInfo::SetDataFolder(scratch.path().string());
    engine::AppInfo::SetHeadless(true);
    engine::Settings::Open((scratch.path() / "prefs.json").string());
    engine::Resources::SetRoot(std::string(LANESONG_SOURCE_DIR) + "/assets");
    engine::BuildSettings::Reset();
    engine::RunReport::Clear();

    game::PopupTemplates::Clear();
    game::ConfirmPopup::Register();
    game::SettingPopup::Register();
    game::RatePopUp::Register();
    game::FeedbackPopup::Register();
    game::DeleteAcountPopup::Register();
    game::LoadingPopup::Register();
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", 300);
    popups = canvas->AddComponent<game::PopupController>();
    popups->_root = canvas;

    auto* services = engine::GameObject::Create("Services");
    services->AddComponent<game::MainThread>();
    services->AddComponent<game::SoundFx>();
    services->AddComponent<game::LocalParserInitialize>(
        std::make_unique<testsupport::FakeCloudBackend>(backend));
    helper = services->AddComponent<game::UserDataHelper>();
    engine::GameObject::Create("Facebook")
        ->AddComponent<game::FacebookManager>(std::make_unique<testsupport::FakeSocialSignIn>(signIn));
    relay_ = game::UserDataHelper::OnAccountChange.Subscribe(
        [] { game::GameServices::OnGameProfileChange.Invoke(); });
    helper->Init();
    Step(10);
  }
  void TearDown() override {
    relay_.Reset();
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::AppInfo::Reset();
    engine::BuildSettings::Reset();
    engine::Resources::SetRoot("assets");
    engine::RunReport::Clear();
  }

  // A click at a path, as an --input script gives it, then the frames of an animation.
  static void Click(const std::string& path, int frames = 30) {
    engine::InputSystem::ClickPath(path);
    Step(frames);
  }
  // The popups open, bottom to top.
  std::vector<std::string> Open() const { return popups->currentPopups(); }
  // The text the top "Confirm" shows.
  static std::string ConfirmMessage() {
    return engine::GameObject::Find("Popups/Confirm")->GetComponent<game::ConfirmPopup>()->message->text();
  }
  int Sent(const std::string& function) const {
    int n = 0;
    for (const auto& s : backend->sent) n += s.function == function;
    return n;
  }
  // Signs the record in with the fake sign-in, the backend confirming a first link.
  void SignIn() {
    backend->replies["Login"].push_back(
        testsupport::FakeCloudBackend::Ok({{"result_code", 0}, {"is_new", true}}));
    helper->LogInWithFacebook(nullptr);
    Step(10);
    ASSERT_TRUE(helper->IsLogin());
  }

  testsupport::ScratchFolder scratch;
  std::shared_ptr<testsupport::FakeCloudBackend::Shared> backend =
      std::make_shared<testsupport::FakeCloudBackend::Shared>();
  std::shared_ptr<testsupport::FakeSocialSignIn::Shared> signIn =
      std::make_shared<testsupport::FakeSocialSignIn::Shared>();
  game::PopupController* popups = nullptr;
  game::UserDataHelper* helper = nullptr;

 private:
  engine::Subscription relay_;
};
