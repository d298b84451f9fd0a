// The three free-diamond pieces (the top bar's "+", the "WatchAds" popup, the home list's cell)
// against the ad manager, with the back end's outcomes raised by hand: what each order of the
// reward and close events pays, what a failure or an early close pays, and that one video pays
// one piece once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/config/RemoteConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/songlist/ItemWatchAds.h"
#include "screens/songlist/RewardAdClick.h"
#include "screens/songlist/WatchAdsPopup.h"
#include "session/ads/AdsBase.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/GameServices.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

using E = ADS_EVENT;
constexpr double kFrame = 1.0 / 60.0;

// A back end whose video the test plays out event by event.
class HandPlayedAds : public AdsBase {
 public:
  // Set to false by a case that wants no video; a fresh back end starts with one.
  bool available = true;
  // The request last accepted by Rewarded_Show. Play sends it back with each event, so listeners
  // can match the outcome to the piece that asked.
  AdsData shown;

  void Init() override { SetInited(); }
  AdsData Interstitial_Request() override { return {}; }
  bool Interstitial_Show(const AdsData&) override { return false; }
  AdsData Rewarded_Request() override { return {}; }
  bool Rewarded_HasCache() const override { return isInited && available; }
  // The two refusals differ. Before Init it returns false and raises nothing, so no notice
  // follows; with no video it also raises the not-available event.
  bool Rewarded_Show(const AdsData& data) override {
    if (!isInited) return false;
    if (!available) {
      Rewarded_OnNotAvailable(nullptr, nullptr, E::REWARDED_ADS_NOT_AVAILABLE, data);
      return false;
    }
    // Showing ends here with no outcome raised: the video stays open until the test calls Play.
    shown = data;
    return true;
  }
  // Events go out in list order with the data of the last accepted show. If no show was accepted,
  // that data is still the default one, so a success event then belongs to no piece.
  void Play(const std::vector<E>& events) {
    for (E e : events) HandleAds_Event(e, shown);
  }
};

class Recording : public AnalyticBase {
 public:
  std::string id() const override { return "recording"; }
  // Keeps the names and drops the parameters, so tests can compare the order of logged events but
  // not their contents.
  void LogEvent(const std::string& name, const std::vector<AnalyticParam>&) override {
    names.push_back(name);
  }
  std::vector<std::string> names;
};

class RewardedFlowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::AppInfo::SetDataFolder(scratch.path().string());
    auto config = std::make_shared<RemoteConfig>();
    config->enableAdsByVersion = BoolConfigByVersion{true, {}};
    SetCurrentRemoteConfig(config);
    // The static list holds a pointer to a member of this fixture, so TearDown has to empty it
    // before the fixture goes away. The notice hook below captures this and is reset for the same
    // reason.
    AnalyticHelper::analytics = {&analytics};
    analytics.names.clear();
    notices.clear();
    AdsManager::showNotice = [this](const std::string&, const std::string& message) {
      notices.push_back(message);
    };
    engine::GameObject* root = engine::GameObject::Create("Services");
    auto* helper = root->AddComponent<UserDataHelper>();
    helper->user_data = std::make_shared<UserDataModel>();
    // A plain pointer into the record that the helper shares; it is good until the next
    // Engine::Reset or SetUp replaces the helper.
    record = helper->user_data.get();
    // Payments are measured as a difference from this value, so the tests do not depend on how
    // many diamonds a new record holds.
    startDiamonds = record->diamond;
    root->AddComponent<GameServices>();
    auto* manager = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    ads = manager->gameObject()->AddComponent<HandPlayedAds>();
    // The hand-played back end is the manager's one source of ads, so a request for a video can
    // end up nowhere else.
    manager->adsItems = {ads};
    engine::GameObject* popups = engine::UIFactory::CreateCanvas("Popups");
    // The controller looks for popups under its own canvas, which is why the tests find the popup
    // as "Popups/WatchAds".
    popups->AddComponent<PopupController>()->_root = popups;
    WatchAdsPopup::Register();
    canvas = engine::UIFactory::CreateCanvas("Canvas");
  }
  void TearDown() override {
    AdsManager::showNotice = nullptr;
    AnalyticHelper::analytics.clear();
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::AppInfo::Reset();
    engine::FontLibrary::Clear();
    PopupTemplates::Clear();
    SetCurrentRemoteConfig(std::make_shared<const RemoteConfig>());
    std::filesystem::remove_all(scratch.path());  // each case starts with no saved record
  }
  // Steps whole frames. The small tolerance stops rounding in the summed time from adding a frame:
  // 0.5 seconds is meant to be 30 steps of 1/60, not 31.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine::Engine::Step(kFrame);
  }
  // Kept out of SetUp so that a case can leave the ad manager uninitialised.
  void StartAds() { AdsManager::Instance()->Init(); }
  bool PopupOpen() const {
    const auto& open = PopupController::Instance()->currentPopups();
    return std::find(open.begin(), open.end(), PopupNames::WatchAds) != open.end();
  }
  // A free-diamond piece and the tap that asks for its video.
  struct Piece {
    const char* name;
    std::function<void(RewardedFlowsTest&)> tap;
    // Diamonds expected for one finished video. The life button expects 0, as its reward is not
    // diamonds.
    int pays;
  };
  static std::vector<Piece> Pieces() {
    return {
        {"diamond button",
         [](RewardedFlowsTest& t) { t.Button(RewardAdClick::AdRewardType::Diamond)->AdRewardClick(); }, 5},
        {"life button",
         [](RewardedFlowsTest& t) { t.Button(RewardAdClick::AdRewardType::Life)->AdRewardClick(); }, 0},
        {"popup",
         [](RewardedFlowsTest& t) {
           // The popup has to be opened and given half a second of frames before its button is
           // used; the other pieces can be tapped as soon as they are built.
           PopupController::Instance()->Popup(PopupNames::WatchAds);
           t.Run(0.5);
           engine::GameObject::Find("Popups/WatchAds")->GetComponent<WatchAdsPopup>()->OnWatchAds();
         },
         5},
        {"cell", [](RewardedFlowsTest& t) { ItemWatchAds::Build(&t.canvas->transform())->WatchAdsReward(); },
         5},
    };
  }
  // The type is set after AddComponent, so it is in place before the tap but not while the
  // component is being added.
  RewardAdClick* Button(RewardAdClick::AdRewardType type) {
    engine::Button* button = engine::UIFactory::CreateButton("Plus", &canvas->transform(), "+");
    auto* plus = button->gameObject()->AddComponent<RewardAdClick>();
    plus->adRewardType = type;
    return plus;
  }

  testsupport::ScratchFolder scratch;
  Recording analytics;
  std::vector<std::string> notices;
  UserDataModel* record = nullptr;
  int startDiamonds = 0;
  HandPlayedAds* ads = nullptr;
  engine::GameObject* canvas = nullptr;
};

TEST_F(RewardedFlowsTest, EachPieceIsPaidOnceWhateverTheOrderOfRewardAndClose) {
  // Reward before close, close before reward, and a reward raised twice around the close. The last
  // would pay 10 instead of 5 if a paid request stayed open.
  const std::vector<E> orders[] = {
      {E::REWARDED_ADS_OPEN, E::REWARDED_ADS_SHOW_SUCCESS, E::REWARDED_ADS_CLOSE},
      {E::REWARDED_ADS_OPEN, E::REWARDED_ADS_CLOSE, E::REWARDED_ADS_SHOW_SUCCESS},
      {E::REWARDED_ADS_OPEN, E::REWARDED_ADS_SHOW_SUCCESS, E::REWARDED_ADS_CLOSE,
       E::REWARDED_ADS_SHOW_SUCCESS},
  };
  for (const Piece& piece : Pieces()) {
    for (std::size_t order = 0; order < std::size(orders); ++order) {
      // Each combination gets its own world. The framework has already run SetUp once and will run
      // TearDown once more after the body, so both must bear being repeated.
      SetUp();
      StartAds();
      piece.tap(*this);
      ads->Play(orders[order]);
      // Frames are needed before the check, since a payment or the popup's closing may come some
      // frames after the events.
      Run(0.5);
      EXPECT_EQ(record->diamond - startDiamonds, piece.pays) << piece.name << ", order " << order;
      EXPECT_TRUE(notices.empty()) << piece.name;
      if (std::string(piece.name) == "popup") {
        EXPECT_FALSE(PopupOpen()) << "the popup closes once paid";
      }
      TearDown();
    }
  }
}

TEST_F(RewardedFlowsTest, NoVideoAFailedShowAnEarlyCloseOrNoStartPaysNothing) {
  struct Case {
    const char* name;
    // Whether the ad manager is initialised before the tap.
    bool start;
    bool available;
    std::vector<E> events;
    // Whether the player should be told. An early close is the player's own choice and a tap
    // before Init raises no event, so both stay silent.
    bool notice;
  };
  const Case cases[] = {
      {"no video", true, false, {}, true},
      {"show failed", true, true, {E::REWARDED_ADS_SHOW_FAILED}, true},
      {"early close", true, true, {E::REWARDED_ADS_OPEN, E::REWARDED_ADS_CLOSE}, false},
      {"before Init", false, true, {E::REWARDED_ADS_SHOW_SUCCESS}, false},
  };
  for (const Piece& piece : Pieces()) {
    for (const Case& c : cases) {
      SetUp();
      if (c.start) StartAds();
      // Set after the optional start and before the tap, because the back end reads it when a
      // video is asked for.
      ads->available = c.available;
      piece.tap(*this);
      ads->Play(c.events);
      Run(0.5);
      EXPECT_EQ(record->diamond, startDiamonds) << piece.name << ", " << c.name;
      // Exactly one notice, so a failure reported by both the piece and the manager would show up
      // here as 2.
      EXPECT_EQ(notices.size(), c.notice ? 1u : 0u) << piece.name << ", " << c.name;
      if (std::string(piece.name) == "popup") {
        // An unpaid popup stays open, so the player can try again.
        EXPECT_TRUE(PopupOpen()) << c.name;
      }
      TearDown();
    }
  }
}

TEST_F(RewardedFlowsTest, OneVideoPaysOnlyThePieceThatAskedForIt) {
  // The popup and the second cell listen while the first cell's video plays. If they matched on
  // the kind of event alone, the total would be 10 or 15 instead of 5.
  StartAds();
  // Two visible cells: one asks, both hear its video under the same id.
  ItemWatchAds* asking = ItemWatchAds::Build(&canvas->transform());
  ItemWatchAds::Build(&canvas->transform());
  PopupController::Instance()->Popup(PopupNames::WatchAds);
  Run(0.5);
  asking->WatchAdsReward();
  ads->Play({E::REWARDED_ADS_OPEN, E::REWARDED_ADS_SHOW_SUCCESS, E::REWARDED_ADS_CLOSE});
  Run(0.5);
  EXPECT_EQ(record->diamond - startDiamonds, 5);
  EXPECT_TRUE(PopupOpen()) << "the cell's video is not the popup's";
}

TEST_F(RewardedFlowsTest, ALifeButtonLogsNoDiamondClickAndThePopupSaysFiveInTwoLines) {
  StartAds();
  // The life button logs the general ad click but not the diamond one, so the exact list must hold
  // a single name.
  Button(RewardAdClick::AdRewardType::Life)->AdRewardClick();
  EXPECT_EQ(analytics.names, std::vector<std::string>{"rewarded_ads_click"});
  analytics.names.clear();
  // This tap goes through the button's own click event instead of AdRewardClick, which also proves
  // that the component hooked itself up to the button. The diamond event must be logged first.
  Button(RewardAdClick::AdRewardType::Diamond)
      ->gameObject()
      ->GetComponent<engine::Button>()
      ->onClick.Invoke();
  EXPECT_EQ(analytics.names, (std::vector<std::string>{"free_diamond_click", "rewarded_ads_click"}));

  PopupController::Instance()->Popup(PopupNames::WatchAds);
  Run(0.5);
  const auto* popup = engine::GameObject::Find("Popups/WatchAds")->GetComponent<WatchAdsPopup>();
  // The whole text is compared, including the line break and the amount, which has to agree with
  // the 5 diamonds paid in the tests above.
  EXPECT_EQ(popup->content->text(), "Let's watch a short video\nto earn 5 diamonds for free!");
}

}  // namespace
}  // namespace game
