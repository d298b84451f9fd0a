/*
 * Checks how the instruments screen turns the player's record, the configured instruments and the
 * pack downloads into row states and loaded sounds. Two plain tests call the state and piano-first
 * rules directly; the others click rows on a built screen, whose requests go through the session
 * services to a loopback server, and then step frames until no pack is loading. The fixture shares
 * the record, services and popups with the tests. In the state texts 0 is not owned, 1 owned, 2
 * selected and 4 loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/config/RemoteConfig.h"
#include "data/storage/MainThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/HttpPoller.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/instruments/InstrumentChoice.h"
#include "screens/instruments/InstrumentScrollView.h"
#include "screens/instruments/InstrumentsLayout.h"
#include "screens/instruments/InstrumentsScreen.h"
#include "screens/instruments/ItemInstrument.h"
#include "session/ads/AdsBase.h"
#include "session/ads/AdsManager.h"
#include "session/services/GameServices.h"
#include "shell/navigation/Controller.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupTemplates.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StepUntil.h"

namespace game {
namespace {

using testsupport::StepLimit;
using testsupport::StepUntil;

// The id doubles as the display name. Left at their defaults, the price is zero and there is no
// pack address.
InstrumentInfo Info(const char* id, int price = 0, const char* url = "") {
  return InstrumentInfo{id, id, url, price};
}

// The cases fix which source wins. A row whose pack is loading shows that first; otherwise an
// instrument on trial is the selected one, and the current instrument counts only when there is no
// trial. A row that is not selected is owned or not by the list of purchases, except that the
// piano is owned without being in it.
TEST(InstrumentRulesTest, EachRowShowsWhatTheRecordAndTheLoadingPackSay) {
  struct Case {
    const char* row;
    const char* current;
    const char* withAds;
    const char* loading;
    int state;
  };
  // "strings" is bought, "harp" is not.
  for (const Case c : {
           Case{"piano", "piano", "", "", ItemInstrument::kSelected},
           Case{"strings", "piano", "", "", ItemInstrument::kOwned},
           Case{"harp", "piano", "", "", ItemInstrument::kNotOwned},
           Case{"strings", "strings", "", "", ItemInstrument::kSelected},
           Case{"harp", "harp", "harp", "", ItemInstrument::kSelected},  // tried, not bought
           Case{"piano", "harp", "harp", "", ItemInstrument::kOwned},
           Case{"strings", "strings", "harp", "", ItemInstrument::kOwned},  // a trial outshines it
           Case{"harp", "piano", "", "harp", ItemInstrument::kLoading},
           Case{"strings", "piano", "", "harp", ItemInstrument::kOwned},
           Case{"strings", "", "", "", ItemInstrument::kOwned},
       }) {
    // A fresh record for each case, so nothing carries over from the case before.
    UserDataModel record;
    record.list_unlock_instruments = {"strings"};
    record.current_instrument = c.current;
    record.instrument_with_ads = c.withAds;
    EXPECT_EQ(ItemInstrument::StateOf(Info(c.row), &record, c.loading), c.state)
        << c.row << " current " << c.current << " tried " << c.withAds << " loading " << c.loading;
  }
  // With no player record at all the piano still counts as selected, so a null record is a valid
  // argument.
  EXPECT_EQ(ItemInstrument::StateOf(Info("piano"), nullptr, ""), ItemInstrument::kSelected);
}

// The piano is added in front only when the list lacks it. A configured piano keeps its place, as
// in "strings piano", and an empty list still yields one playable row.
TEST(InstrumentRulesTest, ThePianoComesFirstOnlyWhenTheConfigurationHasNone) {
  const auto ids = [](const std::vector<InstrumentInfo>& list) {
    std::string text;
    for (const InstrumentInfo& info : list) text += info.id + " ";
    return text;
  };
  const std::vector<InstrumentInfo> withPiano = InstrumentsScreen::WithPiano({Info("strings")});
  EXPECT_EQ(ids(withPiano), "piano strings ");
  EXPECT_EQ(withPiano.front().name, "Piano");
  // Applying the rule to its own result changes nothing, so a list that has already been through
  // it does not gain a second piano.
  EXPECT_EQ(ids(InstrumentsScreen::WithPiano(withPiano)), "piano strings ");
  EXPECT_EQ(ids(InstrumentsScreen::WithPiano({Info("strings"), Info("piano")})), "strings piano ");
  EXPECT_EQ(ids(InstrumentsScreen::WithPiano({})), "piano ");
}

// A back end that always has a video; the test raises the outcomes itself.
class AlwaysShowsAds : public AdsBase {
 public:
  AdsData Interstitial_Request() override { return {}; }
  bool Interstitial_Show(const AdsData&) override { return true; }
  AdsData Rewarded_Request() override { return {}; }
  // Both rewarded answers follow isInited, so a video is on offer only after Init has run.
  bool Rewarded_Show(const AdsData&) override { return isInited; }
  bool Rewarded_HasCache() const override { return isInited; }
  void Init() override { SetInited(); }
};

// Empty on purpose: the tests look at the name of the open popup, not at its contents.
class WatchAdsStandIn : public Controller {};

// Reads the whole file in binary mode, so that the bytes of a zip are not altered on platforms
// that translate line ends. A file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The screen on the session services, with the three-key strings pack on a loopback content
// server and a harp whose pack is missing there. Requests finish by the next frame and the pack
// work runs on the main thread, as in a headless run, so each answer comes a fixed number of
// frames after its request.
class InstrumentsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    // Downloaded packs land in this test's own scratch folder, so a pack left by another test
    // cannot pass for one already on the device.
    engine::AppInfo::SetDataFolder((scratch.path() / "data").string());
    // This switch and the next are process-wide. They take threads and network timing out of the
    // result, and TearDown sets both back.
    SamplePacks::SetBackgroundWork(false);
    engine::HttpPoller::SetWaitForRequests(true);
    server.Serve("data/Samples/Strings.zip",
                 FileText(LANESONG_SOURCE_DIR "/tests/data/instruments/Strings.zip"));

    auto* root = engine::GameObject::Create("Services");
    auto* helper = root->AddComponent<UserDataHelper>();
    helper->user_data = std::make_shared<UserDataModel>();
    // A borrowed pointer: the helper owns the model, so it is good only until the engine reset in
    // TearDown.
    record = helper->user_data.get();
    // Enough for the strings at 60, after which the 10 left do not cover the harp at 30.
    record->diamond = 70;
    services = root->AddComponent<GameServices>();
    services->isInitialized = true;
    // The configured pack addresses begin with a slash, so the last character of the server's base
    // address is cut off to avoid a doubled one.
    services->samplePacks.contentServer = server.Url("").substr(0, server.Url("").size() - 1);
    root->AddComponent<MainThread>();
    auto* ads = root->AddComponent<AdsManager>();
    ads->adsItems = {root->AddComponent<AlwaysShowsAds>()};
    // Comes after adsItems is filled, because the back end has to be in the list to be initialised
    // with the manager.
    ads->Init();

    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", 50);
    popups = canvas->AddComponent<PopupController>();
    popups->_root = canvas;
    engine::GameObject* toast = engine::UIFactory::CreateRect("Toast", canvas)->gameObject();
    popups->_toast = toast->AddComponent<engine::CanvasGroup>();
    popups->_toastText = engine::UIFactory::CreateText("Text", &toast->transform(), "");
    toast->SetActive(false);
    // The purchase code opens this popup by name, so the name here has to match the one it asks
    // for.
    PopupTemplates::Register("Popups/WatchAds", [](engine::Transform* parent) {
      engine::GameObject* popup = engine::UIFactory::CreateRect("WatchAds", parent)->gameObject();
      popup->AddComponent<WatchAdsStandIn>();
      return popup;
    });

    auto config = std::make_shared<RemoteConfig>();
    // The piano is left out of the configuration, so its row in these tests is the one that the
    // screen adds.
    config->instrumentConfig.InstrumentInfos = {Info("strings", 60, "/data/Samples/Strings.zip"),
                                                Info("harp", 30, "/data/Samples/Harp.zip")};
    SetCurrentRemoteConfig(config);
    Open();
  }
  // The engine goes first, so the screen and services are destroyed while the templates and
  // configuration still exist. The rest puts back process-wide state that the next test would
  // otherwise inherit.
  void TearDown() override {
    engine::Engine::Reset();
    PopupTemplates::Clear();
    SamplePacks::SetBackgroundWork(true);
    engine::HttpPoller::SetWaitForRequests(false);
    SetCurrentRemoteConfig(std::make_shared<RemoteConfig>());
    engine::Settings::Close();
    engine::AppInfo::Reset();
  }

  // Needs an open screen. The screen is destroyed after the loop, not inside it, so the list of
  // roots does not change while it is being walked, and it is gone at once with no frame in
  // between.
  static void Leave() {
    engine::GameObject* screen = nullptr;
    for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootObjects())
      if (root->GetComponent<InstrumentsScreen>()) screen = root;
    engine::GameObject::DestroyImmediate(screen);
  }
  // The frame after building lets the list create its cells; Row finds nothing before that.
  static void Open() {
    InstrumentsLayout::Build();
    engine::Engine::Step(testsupport::kStepFrame);
  }
  // Null when no screen is open. Row and States use the result unchecked, so call them only
  // between Open and Leave.
  static InstrumentScrollView* List() {
    for (engine::GameObject* root : engine::SceneManager::ActiveScene().RootObjects())
      if (auto* list = root->GetComponentInChildren<InstrumentScrollView>()) return list;
    return nullptr;
  }
  // Searches live cells only, so a row scrolled out of view would give null. The three rows used
  // here are expected to have cells at the same time.
  static ItemInstrument* Row(const std::string& id) {
    for (engine::RecyclingListCell* cell : List()->scroller->activeCells())
      if (auto* row = dynamic_cast<ItemInstrument*>(cell); row && row->instrumentInfo.id == id) return row;
    return nullptr;
  }
  // "piano 2, strings 0, harp 0": every row's state, top to bottom.
  static std::string States() {
    // Walks the data list and looks up each cell by id, because the order of the live cells need
    // not be the order on screen.
    std::string text;
    for (const InstrumentInfo& info : List()->instrumentInfos)
      text += (text.empty() ? "" : ", ") + info.id + " " + std::to_string(Row(info.id)->state());
    return text;
  }
  // Steps until no pack is loading (the answer is in and applied).
  static bool Settle() {
    // The loading id is asked of InstrumentChoice and not of the screen, so this also works after
    // Leave. A failed load ends the wait as well as a successful one.
    return StepUntil([] { return InstrumentChoice::Loading().empty(); }, StepLimit::Frames(10));
  }
  // The click requests a video, and this raises the reward in the back end's place. The serial has
  // to equal the number of that request for the row to accept it: the first click in a test needs
  // 1, the second 2.
  void WatchTheAdOf(ItemInstrument* row, int serial) {
    row->BtnTryFree_Click();
    AdsData data(ItemInstrument::TRY_FREE, ItemInstrument::kPlacement, row->instrumentInfo);
    data.number = serial;
    AdsManager::OnAdsEvent.Invoke(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS, data);
  }

  testsupport::ScratchFolder scratch;
  testsupport::LoopbackServer server;
  UserDataModel* record = nullptr;
  GameServices* services = nullptr;
  PopupController* popups = nullptr;
};

// The second opening must give the same three rows, with one piano and one selected row, and not
// add to what the first one left.
TEST_F(InstrumentsScreenTest, OpensWithThePianoFirstAndSelectedOnce) {
  EXPECT_EQ(States(), "piano 2, strings 0, harp 0");
  Leave();
  Open();
  EXPECT_EQ(States(), "piano 2, strings 0, harp 0");
  EXPECT_EQ(Row("piano")->nameTxt->text(), "Piano");
  EXPECT_EQ(Row("strings")->price->text(), "60");
}

// The price comes off once, 70 - 60 = 10, and the row becomes owned while the piano stays
// selected: buying and selecting are separate steps.
TEST_F(InstrumentsScreenTest, BuyingChargesOnceAndOwnsWithoutSelecting) {
  Row("strings")->BtnBuyDiamond_Click();
  EXPECT_EQ(record->diamond, 10);
  EXPECT_EQ(States(), "piano 2, strings 1, harp 0");
  // The balance is raised above the price so that a second charge would be affordable and would
  // show up as 40.
  record->diamond = 100;
  Row("strings")->BtnBuyDiamond_Click();  // owned: never charged again
  EXPECT_EQ(record->diamond, 100);

  record->diamond = 10;
  Row("harp")->BtnBuyDiamond_Click();  // 30 diamonds asked, 10 there
  EXPECT_EQ(record->diamond, 10);
  // 10 diamonds do not cover 30, so nothing is taken and the player is offered a video instead.
  EXPECT_EQ(popups->currentPopups(), std::vector<std::string>{"WatchAds"});
  EXPECT_EQ(States(), "piano 2, strings 1, harp 0");
}

// Selecting takes effect in two stages: the row shows loading while the piano remains the
// selection, and the record, the sounds and OnSelect change when the pack is in.
TEST_F(InstrumentsScreenTest, ABoughtInstrumentLoadsThenSoundsAndIsSelected) {
  record->list_unlock_instruments = {"strings"};
  ItemInstrument* strings = Row("strings");
  int selected = 0;
  engine::Subscription counted = strings->OnSelect.Subscribe([&](ItemInstrument*) { ++selected; });
  strings->BtnSelect_Click();
  EXPECT_EQ(States(), "piano 2, strings 4, harp 0");
  EXPECT_EQ(record->current_instrument, "piano");  // until the pack is in
  ASSERT_TRUE(Settle());
  EXPECT_EQ(States(), "piano 1, strings 2, harp 0");
  EXPECT_EQ(record->current_instrument, "strings");
  EXPECT_EQ(selected, 1);
  // The table has 88 entries whatever the pack holds. Key 60 is in the pack; key 62 is not, so its
  // entry is empty.
  ASSERT_EQ(services->soundFonts.size(), 88u);
  EXPECT_TRUE(services->GetSoundFont(60));
  EXPECT_FALSE(services->GetSoundFont(62));  // not in the pack: the note player's piano sounds it
}

// A trial is written to the record as soon as the reward is accepted, before its pack is in. The
// piano row therefore drops to owned at once while the harp shows loading.
TEST_F(InstrumentsScreenTest, ATrialShowsLoadingThenSelectedAndThePianoEndsIt) {
  WatchTheAdOf(Row("harp"), 99);  // asks for video 1, hears another one's reward
  EXPECT_EQ(record->instrument_with_ads, "");
  // The harp pack is put on the server for this test only, and the bytes of the strings pack serve
  // for it.
  server.Serve("data/Samples/Harp.zip", FileText(LANESONG_SOURCE_DIR "/tests/data/instruments/Strings.zip"));
  WatchTheAdOf(Row("harp"), 2);
  EXPECT_EQ(record->instrument_with_ads, "harp");
  EXPECT_EQ(States(), "piano 1, strings 0, harp 4");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(States(), "piano 1, strings 0, harp 2");
  EXPECT_EQ(services->SoundFontCount(), 88);

  // Choosing the piano clears the trial and empties the loaded sounds, and the harp returns to not
  // owned because a trial is no purchase.
  Row("piano")->BtnSelect_Click();  // at once, with no download
  EXPECT_EQ(States(), "piano 2, strings 0, harp 0");
  EXPECT_EQ(record->instrument_with_ads, "");
  EXPECT_EQ(services->SoundFontCount(), 0);
}

// The trial is kept apart from the current instrument, which stays "strings" throughout. When the
// load fails, clearing the trial is enough to bring the strings back as selected, and their sounds
// were not unloaded in the meantime.
TEST_F(InstrumentsScreenTest, AFailedTrialGivesBackTheSelectionAtOnceWithAToast) {
  record->list_unlock_instruments = {"strings"};
  Row("strings")->BtnSelect_Click();
  ASSERT_TRUE(Settle());
  WatchTheAdOf(Row("harp"), 1);  // its pack is missing on the server
  EXPECT_EQ(States(), "piano 1, strings 1, harp 4");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(States(), "piano 1, strings 2, harp 0");
  EXPECT_EQ(record->current_instrument, "strings");
  EXPECT_EQ(record->instrument_with_ads, "");
  EXPECT_EQ(services->SoundFontCount(), 88);  // the strings still sound
  EXPECT_EQ(popups->_toastText->text(), "Can't load this instrument. Try again later.");
  // A failed download must leave no folder behind for the harp on the device.
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "data" / "Samples" / "harp"));
}

// Choosing the piano while the strings load takes the selection back at once. The late pack is
// stored but must change neither the record nor the sounds.
TEST_F(InstrumentsScreenTest, TheLatestChoiceWinsOverAPackThatArrivesLater) {
  record->list_unlock_instruments = {"strings"};
  Row("strings")->BtnSelect_Click();
  Row("piano")->BtnSelect_Click();  // before the pack is in
  EXPECT_EQ(States(), "piano 2, strings 1, harp 0");
  // A fixed number of frames instead of Settle: no row shows loading any more, so Settle could
  // return before the abandoned pack has arrived.
  for (int i = 0; i < 10; ++i) engine::Engine::Step(testsupport::kStepFrame);
  EXPECT_EQ(States(), "piano 2, strings 1, harp 0");
  EXPECT_EQ(record->current_instrument, "piano");
  EXPECT_EQ(services->SoundFontCount(), 0);
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "data" / "Samples" / "strings"));  // kept for later
}

// The load belongs to no screen, so it completes and updates the record after the screen is
// destroyed.
TEST_F(InstrumentsScreenTest, LeavingMidLoadStillSelectsAndTheSecondTimeReadsTheDevice) {
  record->list_unlock_instruments = {"strings"};
  Row("strings")->BtnSelect_Click();
  Leave();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(record->current_instrument, "strings");
  EXPECT_EQ(services->SoundFontCount(), 88);

  Open();
  // Moves the selection away from the strings, so that choosing them again is a real change and
  // has to load the pack once more.
  Row("piano")->BtnSelect_Click();
  engine::LogCapture log;
  Row("strings")->BtnSelect_Click();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(States(), "piano 1, strings 2, harp 0");
  // One request for two selections: the second was served from the copy on the device.
  EXPECT_EQ(server.Hits("data/Samples/Strings.zip"), 1);
  EXPECT_TRUE(log.Contains("Exists Local"));
}

}  // namespace
}  // namespace game
