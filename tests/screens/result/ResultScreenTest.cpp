/*
 * Checks what a finished run shows, stores and triggers on the result screen. Two plain tests
 * cover the song recommendations and the compact rating row; the others fill the session data, let
 * ResultLayout build the screen from it, step the engine and compare the texts with the player's
 * record. Within a test the record and the services live on from one result to the next, which is
 * how best scores, play counts and the rating prompt are followed. The session and the run's tap
 * errors must be set before the layout is built. The last tests add a fake ad back end that notes
 * when an interstitial is shown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "data/config/RemoteConfig.h"
#include "gameplay/score/StarCrowState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/result/ResultLayout.h"
#include "screens/result/ResultScreen.h"
#include "screens/result/ResultTiming.h"
#include "screens/result/StarCrownLayout.h"
#include "screens/result/StarCrownUIView.h"
#include "session/ads/AdsBase.h"
#include "session/ads/AdsManager.h"
#include "session/services/GameServices.h"
#include "shell/navigation/Controller.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"

namespace game {
namespace {

// A fixed step turns frame counts into times: 90 frames are 1.5 s, 240 are 4 s.
constexpr double kFrame = 1.0 / 60.0;

SongDataModel Song(int id) {
  return SongDataModel(id, "Song " + std::to_string(id), "Artist", "free", 0, "hot", "a.mid", "");
}

TEST(ResultRulesTest, RecommendationsWrapAroundTheLocationList) {
  const SongDataModel songs[] = {Song(1), Song(2), Song(3), Song(4)};
  // Holds pointers into the array above, which therefore has to outlive the list.
  const std::vector<const SongDataModel*> list{&songs[0], &songs[1], &songs[2], &songs[3]};
  const auto ids = [](const ResultScreen::Recommendation& r) {
    std::vector<int> out;
    for (const SongDataModel& s : r.songs) out.push_back(s.id);
    return out;
  };
  const auto played3 = ResultScreen::Recommend(list, 3);
  EXPECT_TRUE(played3.found);
  // Starts after the played song and wraps: from 3 comes 4, then 1, 2, 3 and so on up to ten
  // entries. A list of four therefore repeats, and the played song itself comes up again.
  EXPECT_EQ(ids(played3), (std::vector<int>{4, 1, 2, 3, 4, 1, 2, 3, 4, 1}));
  const auto elsewhere = ResultScreen::Recommend(list, 99);
  EXPECT_FALSE(elsewhere.found);
  // A song that is not in the list gives the list once from its start, without wrapping.
  EXPECT_EQ(ids(elsewhere), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ResultRulesTest, CompactRatingRowLightsStarsOrCrowns) {
  engine::Engine::Reset();
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Canvas");
  auto* view = canvas->AddComponent<StarCrownUIView>();
  view->star = engine::Sprite::Plain({1, 1});
  view->crown = engine::Sprite::Plain({1, 1});
  // The container is the canvas itself, so hiding the row turns the canvas off, as the last check
  // expects.
  view->container = canvas;
  for (int i = 0; i < 3; ++i) view->imgs.push_back(engine::UIFactory::CreateImage("I", &canvas->transform()));
  struct Case {
    int amount;
    bool crowns;
    int lit;
  };
  // Amounts above 3 switch to crowns and count from there: 5 lights 5 - 3 = 2 crowns.
  for (Case c : {Case{0, false, 0}, Case{2, false, 2}, Case{5, true, 2}}) {
    view->Init(c.amount);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(view->imgs[i]->sprite, c.crowns ? view->crown : view->star) << c.amount;
      // Compares each image and not just the total, so the lit ones must be the first ones.
      EXPECT_EQ(view->imgs[i]->color == view->active, i < c.lit) << c.amount << " image " << i;
    }
  }
  // A negative amount means no rating: the whole row is hidden instead of showing three dark
  // stars.
  view->Init(-1);
  EXPECT_FALSE(canvas->activeSelf());
  engine::Engine::Reset();
}

// Each test gets an empty data folder, a new player record and its own services. One test also
// calls SetUp and TearDown itself for each case, so both must bear being run repeatedly.
class ResultScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // Closed before the folder is deleted and replaced, so the settings do not keep using the old
    // one.
    engine::Settings::Close();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("lanesong-result-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::AppInfo::SetDataFolder(dir.string());
    engine::GameObject* root = engine::GameObject::Create("Services");
    auto* helper = root->AddComponent<UserDataHelper>();
    helper->user_data = std::make_shared<UserDataModel>();
    // A plain pointer into the record that the helper owns; it is valid only until the engine is
    // reset.
    record = helper->user_data.get();
    services = root->AddComponent<GameServices>();
    engine::GameObject* popups = engine::UIFactory::CreateCanvas("Popups");
    popups->AddComponent<PopupController>()->_root = popups;
    // Static, so an earlier test could have left it set, which would disturb the rating prompt.
    ResultScreen::isShowRate = false;
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::AppInfo::Reset();
    std::filesystem::remove_all(dir);
  }
  // A finished run of song 7, then the screen opened on it.
  ResultScreen* Show(int score, int totalTile, int bonusDiamonds, int star = 2, int settleFrames = 90,
                     std::optional<PracticeChoice> practice = std::nullopt) {
    // Destroyed at once, because the lookup below goes by name and could otherwise find the old
    // screen.
    if (screen) engine::GameObject::DestroyImmediate(screen->gameObject());
    SessionGameData& s = services->sessionData;
    s.Clear();
    s.song = std::make_shared<SongDataModel>(Song(7));
    s.score = score;
    s.totalTile = totalTile;
    s.diamondCollected = bonusDiamonds;
    s.star = star;
    s.practice = practice;
    ResultLayout::Build();
    screen = engine::GameObject::Find("Result")->GetComponent<ResultScreen>();
    // Tests that follow the ad's timing pass fewer frames, so they can act before or during the
    // delay.
    for (int i = 0; i < settleFrames; ++i) engine::Engine::Step(kFrame);  // the count-up and the stars
    return screen;
  }

  std::filesystem::path dir;
  UserDataModel* record = nullptr;
  GameServices* services = nullptr;
  ResultScreen* screen = nullptr;
};

TEST_F(ResultScreenTest, DiamondsFromTilesAndTheAdOffer) {
  struct Case {
    int tiles, bonus;
    const char* earned;
    const char* offer;
  };
  // The amounts fit one diamond for each full hundred tiles plus those picked up: 250 tiles and 3
  // give 2 + 3 = 5, and 40 tiles give 0. The offer repeats the earned amount, but with nothing
  // earned it still offers 5.
  for (Case c : {Case{250, 3, "+5", "+5"}, Case{1000, 0, "+10", "+10"}, Case{40, 0, "+0", "+5"}}) {
    Show(10, c.tiles, c.bonus);
    EXPECT_EQ(screen->diamondUI->text(), c.earned) << c.tiles;
    EXPECT_EQ(screen->doubleDiamondText->text(), c.offer) << c.tiles;
  }
  EXPECT_FALSE(screen->adDiamondOffer->activeSelf());  // no rewarded ad is ready
}

TEST_F(ResultScreenTest, BestLineAndCreditingOnce) {
  const int diamondsBefore = record->diamond;
  Show(120, 250, 3);
  EXPECT_EQ(screen->scoreUI->text(), "120");
  EXPECT_EQ(screen->tileUI->text(), "BEST: 120");  // first play
  // The first score is the best one but beats nothing, so it is not announced as new.
  EXPECT_EQ(screen->newBest->currentState(), 0);
  // 2 for the tiles and 3 picked up, credited once although the screen ran for 90 frames.
  EXPECT_EQ(record->diamond, diamondsBefore + 5);
  EXPECT_EQ(services->totalSongPlay, 1);

  Show(80, 100, 0);
  EXPECT_EQ(screen->tileUI->text(), "BEST: 120");
  EXPECT_EQ(screen->newBest->currentState(), 0);

  Show(150, 100, 0);
  EXPECT_EQ(screen->tileUI->text(), "NEW BEST: 150");
  EXPECT_EQ(screen->newBest->currentState(), 1);
  EXPECT_EQ(record->GetSongPlayed(7)->score, 150);
  // Every result counts as a play, including the 80 that beat nothing.
  EXPECT_EQ(services->totalSongPlay, 3);
}

// The run's tap errors as the play scene left them.
void RunWithErrors(std::initializer_list<float> errorsMs) {
  // The run's errors sit in one shared object that Show() does not reset, so the old ones are
  // cleared here. Call this before Show(), which builds the screen from them.
  HitErrors::CurrentRun().Clear();
  for (float ms : errorsMs) HitErrors::CurrentRun().Add(ms);
}

TEST_F(ResultScreenTest, TheRunsTimingShowsWithTheBestRunsAndIsKeptOnlyWithANewBest) {
  RunWithErrors({});
  Show(50, 10, 0);
  EXPECT_FALSE(screen->timing->gameObject()->activeSelf());  // no judged tap: nothing to show
  // The score of 50 was stored as a best, yet without a judged tap it has no timing figures.
  EXPECT_EQ(record->GetSongPlayed(7)->hit_taps, 0);

  RunWithErrors({-20.0f, -10.0f, 0.0f});
  Show(120, 10, 0);  // a new best: its figures are the best's
  ASSERT_TRUE(screen->timing->gameObject()->activeSelf());
  // Negative errors are early taps. The mean of -20, -10 and 0 is -10; the spread is the root of
  // (100 + 0 + 100) / 3 = 8.165, shown as 8 and stored unrounded.
  EXPECT_EQ(screen->timing->runLine->text(), "Timing: 10 ms early, spread 8 ms");
  EXPECT_EQ(screen->timing->bestLine->text(), "Best run: 10 ms early, spread 8 ms");
  const UserDataSong* best = record->GetSongPlayed(7);
  EXPECT_EQ(best->hit_taps, 3);
  EXPECT_NEAR(best->hit_mean_ms, -10.0f, 1e-3f);
  EXPECT_NEAR(best->hit_spread_ms, 8.165f, 1e-2f);

  RunWithErrors({30.0f, 30.0f});
  // Equal is not better: the run line shows the new figures, while the best line and the stored 3
  // taps stay.
  Show(120, 10, 0);  // the same score again: the best keeps its run's figures
  EXPECT_EQ(screen->timing->runLine->text(), "Timing: 30 ms late, spread 0 ms");
  EXPECT_EQ(screen->timing->bestLine->text(), "Best run: 10 ms early, spread 8 ms");
  EXPECT_EQ(record->GetSongPlayed(7)->hit_taps, 3);

  RunWithErrors({0.4f});
  Show(10, 10, 0);
  // 0.4 ms rounds to 0, which reads as "on time" instead of "0 ms late".
  EXPECT_EQ(screen->timing->runLine->text(), "Timing: on time, spread 0 ms");
  // The histogram: the fullest bin at full height, an empty one a sliver.
  EXPECT_EQ(screen->timing->bars[HitErrors::kBins / 2]->rectTransform()->sizeDelta.y,
            ResultTiming::kBarHeight);
  EXPECT_LT(screen->timing->bars[0]->rectTransform()->sizeDelta.y, 5.0f);
}

TEST_F(ResultScreenTest, APracticeRunSaysPracticeAndPaysNothing) {
  RunWithErrors({10.0f});
  // A normal run first, so there is a best score of 120 with one tap for the practice run to leave
  // alone.
  Show(120, 250, 3);
  const int diamonds = record->diamond;
  RunWithErrors({-40.0f, -30.0f});
  // Better than the best in every figure: 500 points, 1000 tiles and 4 diamonds would otherwise
  // bring a new best and a payout.
  Show(500, 1000, 4, 3, 90, PracticeChoice());
  EXPECT_EQ(screen->tileUI->text(), "Practice");
  EXPECT_EQ(screen->newBest->currentState(), 0);
  EXPECT_EQ(screen->diamondUI->text(), "+0") << "not even the diamonds picked up on the way";
  EXPECT_FALSE(screen->adDiamondOffer->activeSelf());
  EXPECT_EQ(record->diamond, diamonds);
  EXPECT_EQ(record->GetSongPlayed(7)->score, 120);
  EXPECT_EQ(record->GetSongPlayed(7)->hit_taps, 1) << "the best run's timing stays the best run's";
}

TEST_F(ResultScreenTest, StarsOrCrownsAndReplayHiddenInChallenge) {
  Show(10, 10, 0, 5);
  EXPECT_FALSE(screen->starBar->starBar->gameObject()->activeSelf());
  ASSERT_TRUE(screen->starBar->crownBar->gameObject()->activeSelf());
  int lit = 0;
  for (auto* mark : screen->starBar->crownBar->animators)
    lit += mark->gameObject()->transform().Find("Lit")->gameObject()->activeSelf();
  // The rating of 5 hides the star bar and lights 5 - 3 = 2 crowns.
  EXPECT_EQ(lit, 2);
  EXPECT_TRUE(screen->replay->activeSelf());

  // Built by hand from here, because Show() begins by clearing the session and would lose the
  // mode.
  services->sessionData.gameMode = GameMode::Challenge;
  engine::GameObject::DestroyImmediate(screen->gameObject());
  // The object is gone; a pointer left here would make a later Show() destroy it again.
  screen = nullptr;
  ResultLayout::Build();
  screen = engine::GameObject::Find("Result")->GetComponent<ResultScreen>();
  EXPECT_FALSE(screen->replay->activeSelf());
}

TEST_F(ResultScreenTest, TheRatingPromptComesOnTheSecondResultOnly) {
  // No template is registered for the rating popup, so an attempt to open it shows as a log line,
  // which can be counted.
  engine::LogCapture log;
  Show(10, 10, 0);
  EXPECT_FALSE(log.Contains("Popups/Rating"));
  Show(10, 10, 0);
  EXPECT_EQ(log.Count("Cannot load popup: Popups/Rating"), 1);
  Show(10, 10, 0);
  // The count stays at 1 after the third result: the prompt is not repeated.
  EXPECT_EQ(log.Count("Cannot load popup: Popups/Rating"), 1);
}

// A back end that always has an interstitial and notes when it was asked to show one.
class TimedInterstitials : public AdsBase {
 public:
  std::vector<double> shownAt;
  void Init() override { SetInited(); }
  AdsData Interstitial_Request() override { return {}; }
  bool Interstitial_Show(const AdsData&) override {
    if (!isInited) return false;
    // Noted in engine time, so a test can subtract the moment the screen was opened.
    shownAt.push_back(engine::Time::realtimeSinceStartup);
    return true;
  }
  AdsData Rewarded_Request() override { return {}; }
  bool Rewarded_Show(const AdsData&) override { return false; }
  bool Rewarded_HasCache() const override { return false; }
};

TEST_F(ResultScreenTest, TheInterstitialComesAfterItsDelayWhenAnyPacingRuleHolds) {
  struct Case {
    const char* name;
    int songStartCount;
    float playTime;
    int songsPlayedBefore;
    float delayShowFullAds;
    bool adsOn;
    // Seconds from opening the screen to the ad.
    double expectedDelay;  // negative: none
  };
  // One rule is enough: a second song start, a first run of 15 s (14.99 is too short) or two songs
  // played before. The rows that set one of them leave the others unmet. A delay of 0 or -3 falls
  // back to 1 s, and with ads switched off a met rule brings nothing.
  const Case cases[] = {
      {"second song start", 2, 0.0f, 0, 1.0f, true, 1.0}, {"first song start", 1, 0.0f, 0, 1.0f, true, -1.0},
      {"long first run", 0, 15.0f, 0, 1.0f, true, 1.0},   {"just too short", 0, 14.99f, 0, 1.0f, true, -1.0},
      {"two songs played", 0, 0.0f, 2, 1.0f, true, 1.0},  {"no delay set", 2, 0.0f, 0, 0.0f, true, 1.0},
      {"negative delay", 2, 0.0f, 0, -3.0f, true, 1.0},   {"longer delay", 2, 0.0f, 0, 2.5f, true, 2.5},
      {"ads off", 2, 0.0f, 0, 1.0f, false, -1.0},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty record and folder, since settings and played songs would
    // otherwise add up and meet a rule by themselves. It also replaces record and services, so
    // both are read again below.
    SetUp();
    auto config = std::make_shared<RemoteConfig>();
    config->enableAdsByVersion = BoolConfigByVersion{c.adsOn, {}};
    config->delayShowFullAds = c.delayShowFullAds;
    SetCurrentRemoteConfig(config);
    engine::Settings::SetInt("song_start_count", c.songStartCount);
    // Ids from 100 up stay apart from song 7, the run being shown.
    for (int id = 100; id < 100 + c.songsPlayedBefore; ++id) record->UpdateSongPlayed(id, 1, 1, 1);
    auto* manager = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    auto* ads = manager->gameObject()->AddComponent<TimedInterstitials>();
    manager->adsItems = {ads};
    SessionGameData& run = services->sessionData;
    run.Clear();
    run.song = std::make_shared<SongDataModel>(Song(7));
    run.playTime = c.playTime;
    const double openedAt = engine::Time::realtimeSinceStartup;
    // Built without Show(), which would clear the play time. It also leaves screen null, so no
    // pointer survives the engine reset between cases.
    ResultLayout::Build();
    // 4 s, well beyond the longest delay of 2.5 s, so a missing ad is really missing and a second
    // one would be seen.
    for (int i = 0; i < 240; ++i) engine::Engine::Step(kFrame);
    if (c.expectedDelay < 0) {
      EXPECT_TRUE(ads->shownAt.empty()) << c.name;
    } else {
      ASSERT_EQ(ads->shownAt.size(), 1u) << c.name;
      // Two frames of tolerance, about 0.03 s, because the ad can only come on a frame.
      EXPECT_NEAR(ads->shownAt[0] - openedAt, c.expectedDelay, 2 * kFrame) << c.name;
    }
    // The configuration is global, so the default one is put back before the next case or test.
    SetCurrentRemoteConfig(std::make_shared<const RemoteConfig>());
    TearDown();
  }
}

TEST_F(ResultScreenTest, TheInterstitialWaitsForAnOpenPopupAndIsDroppedWhenTheScreenGoes) {
  // A bare popup is enough: it has to open for real and count as open, unlike in the rating test,
  // where loading it fails.
  PopupTemplates::Register("Popups/" + PopupNames::Rating, [](engine::Transform* parent) {
    engine::GameObject* popup = engine::UIFactory::CreateRect(PopupNames::Rating, parent)->gameObject();
    popup->AddComponent<Controller>();
    return popup;
  });
  engine::Settings::SetInt("song_start_count", 2);
  auto* manager = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
  auto* ads = manager->gameObject()->AddComponent<TimedInterstitials>();
  manager->adsItems = {ads};
  // This result then becomes the second, the one that brings the rating question.
  services->totalSongPlay = 1;  // the rating question comes up with this result
  Show(10, 10, 0, 2, 0);
  for (int i = 0; i < 120; ++i) engine::Engine::Step(kFrame);
  EXPECT_TRUE(ads->shownAt.empty()) << "not over the rating question";
  PopupController::Instance()->Close(PopupNames::Rating, false, nullptr);
  for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);
  // The ad follows within three frames of the close, so the popup was holding it back and not the
  // delay.
  EXPECT_EQ(ads->shownAt.size(), 1u);

  // Leaving the screen before the delay is up drops the waiting ad.
  Show(10, 10, 0, 2, 30);
  // Half a second in, before the ad is due. The 2 s that follow would be enough for it, yet the
  // count stays at the 1 from the first screen.
  screen->gameObject()->SetActive(false);
  for (int i = 0; i < 120; ++i) engine::Engine::Step(kFrame);
  EXPECT_EQ(ads->shownAt.size(), 1u);
  // Templates outlive the test, and the rating test counts on this one being absent.
  PopupTemplates::Clear();
}

}  // namespace
}  // namespace game
