#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "gameplay/score/StarCrowState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "player/UserDataHelper.h"
#include "screens/result/ResultLayout.h"
#include "screens/result/ResultScreen.h"
#include "screens/result/StarCrownLayout.h"
#include "screens/result/StarCrownUIView.h"
#include "session/services/GameServices.h"
#include "shell/navigation/PopupController.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

SongDataModel Song(int id) {
  return SongDataModel(id, "Song " + std::to_string(id), "Artist", "free", 0, "hot", "a.mid", "");
}

TEST(ResultRulesTest, RecommendationsWrapAroundTheLocationList) {
  const SongDataModel songs[] = {Song(1), Song(2), Song(3), Song(4)};
  const std::vector<const SongDataModel*> list{&songs[0], &songs[1], &songs[2], &songs[3]};
  const auto ids = [](const ResultScreen::Recommendation& r) {
    std::vector<int> out;
    for (const SongDataModel& s : r.songs) out.push_back(s.id);
    return out;
  };
  const auto played3 = ResultScreen::Recommend(list, 3);
  EXPECT_TRUE(played3.found);
  EXPECT_EQ(ids(played3), (std::vector<int>{4, 1, 2, 3, 4, 1, 2, 3, 4, 1}));
  const auto elsewhere = ResultScreen::Recommend(list, 99);
  EXPECT_FALSE(elsewhere.found);
  EXPECT_EQ(ids(elsewhere), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ResultRulesTest, CompactRatingRowLightsStarsOrCrowns) {
  engine::Engine::Reset();
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Canvas");
  auto* view = canvas->AddComponent<StarCrownUIView>();
  view->star = engine::Sprite::Plain({1, 1});
  view->crown = engine::Sprite::Plain({1, 1});
  view->container = canvas;
  for (int i = 0; i < 3; ++i) view->imgs.push_back(engine::UIFactory::CreateImage("I", &canvas->transform()));
  struct Case {
    int amount;
    bool crowns;
    int lit;
  };
  for (Case c : {Case{0, false, 0}, Case{2, false, 2}, Case{5, true, 2}}) {
    view->Init(c.amount);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(view->imgs[i]->sprite, c.crowns ? view->crown : view->star) << c.amount;
      EXPECT_EQ(view->imgs[i]->color == view->active, i < c.lit) << c.amount << " image " << i;
    }
  }
  view->Init(-1);
  EXPECT_FALSE(canvas->activeSelf());
  engine::Engine::Reset();
}

class ResultScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    dir = std::filesystem::temp_directory_path() / ("lanesong-result-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::AppInfo::SetDataFolder(dir.string());
    engine::GameObject* root = engine::GameObject::Create("Services");
    auto* helper = root->AddComponent<UserDataHelper>();
    helper->user_data = std::make_shared<UserDataModel>();
    record = helper->user_data.get();
    services = root->AddComponent<GameServices>();
    engine::GameObject* popups = engine::UIFactory::CreateCanvas("Popups");
    popups->AddComponent<PopupController>()->_root = popups;
    ResultScreen::isShowRate = false;
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::AppInfo::Reset();
    std::filesystem::remove_all(dir);
  }
  // A finished run of song 7, then the screen opened on it.
  ResultScreen* Show(int score, int totalTile, int bonusDiamonds, int star = 2) {
    if (screen) engine::GameObject::DestroyImmediate(screen->gameObject());
    SessionGameData& s = services->sessionData;
    s.Clear();
    s.song = std::make_shared<SongDataModel>(Song(7));
    s.score = score;
    s.totalTile = totalTile;
    s.diamondCollected = bonusDiamonds;
    s.star = star;
    ResultLayout::Build();
    screen = engine::GameObject::Find("Result")->GetComponent<ResultScreen>();
    for (int i = 0; i < 90; ++i) engine::Engine::Step(kFrame);  // the count-up and the stars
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
  EXPECT_EQ(screen->newBest->currentState(), 0);
  EXPECT_EQ(record->diamond, diamondsBefore + 5);
  EXPECT_EQ(services->totalSongPlay, 1);

  Show(80, 100, 0);
  EXPECT_EQ(screen->tileUI->text(), "BEST: 120");
  EXPECT_EQ(screen->newBest->currentState(), 0);

  Show(150, 100, 0);
  EXPECT_EQ(screen->tileUI->text(), "NEW BEST: 150");
  EXPECT_EQ(screen->newBest->currentState(), 1);
  EXPECT_EQ(record->GetSongPlayed(7)->score, 150);
  EXPECT_EQ(services->totalSongPlay, 3);
}

TEST_F(ResultScreenTest, StarsOrCrownsAndReplayHiddenInChallenge) {
  Show(10, 10, 0, 5);
  EXPECT_FALSE(screen->starBar->starBar->gameObject()->activeSelf());
  ASSERT_TRUE(screen->starBar->crownBar->gameObject()->activeSelf());
  int lit = 0;
  for (auto* mark : screen->starBar->crownBar->animators)
    lit += mark->gameObject()->transform().Find("Lit")->gameObject()->activeSelf();
  EXPECT_EQ(lit, 2);
  EXPECT_TRUE(screen->replay->activeSelf());

  services->sessionData.gameMode = GameMode::Challenge;
  engine::GameObject::DestroyImmediate(screen->gameObject());
  screen = nullptr;
  ResultLayout::Build();
  screen = engine::GameObject::Find("Result")->GetComponent<ResultScreen>();
  EXPECT_FALSE(screen->replay->activeSelf());
}

TEST_F(ResultScreenTest, TheRatingPromptComesOnTheSecondResultOnly) {
  engine::LogCapture log;
  Show(10, 10, 0);
  EXPECT_FALSE(log.Contains("Popups/Rating"));
  Show(10, 10, 0);
  EXPECT_EQ(log.Count("Cannot load popup: Popups/Rating"), 1);
  Show(10, 10, 0);
  EXPECT_EQ(log.Count("Cannot load popup: Popups/Rating"), 1);
}

}  // namespace
}  // namespace game
