#include <string>
#include <vector>

#include "PlayFixture.h"
#include "gameplay/bonus/TileBonus.h"
#include "gameplay/score/GUIStartInGame.h"
#include "gameplay/tiles/Haptic.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TilePrefabs.h"
#include "gameplay/tiles/TileShort.h"
#include "platform/input/EventSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"

using namespace playtest;
using game::TileData;

namespace {

class TileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    game::TileData::currentEnterCheck = 0;
    tapped = TileData::OnTileTapped.Subscribe([this](TileData* t) { taps.push_back(t->note_index); });
  }
  void TearDown() override {
    tapped.Reset();
    engine::Engine::Reset();
    engine::Settings::Close();
  }
  engine::PointerEventData Pointer() { return {}; }

  game::TileLook look;
  std::vector<int> taps;
  engine::Subscription tapped;
};

TEST_F(TileTest, APressTapsOnce_AndAHitTestCanRefuseIt) {
  auto* tile = game::TilePrefabs::Short(nullptr, look);
  tile->OnInit({0, 0, 0}, {2.7f, 4.8f}, nullptr, 4, 1);
  bool allowed = false;
  tile->CanHit = [&](TileData*) { return allowed; };
  auto e = Pointer();
  tile->OnPointerDown(e);  // refused: no tap (and no miss either)
  allowed = true;
  tile->OnPointerDown(e);
  tile->OnPointerDown(e);  // already tapped
  EXPECT_EQ(taps, (std::vector<int>{4}));
  EXPECT_TRUE(tile->isFinish);  // a short tile finishes at once, dimmed
  EXPECT_FLOAT_EQ(tile->sprite->color.a, 0.2f);
}

TEST_F(TileTest, SlidingFromAPressTapsAtMostThreeFurtherTiles_UntilTheNextPress) {
  std::vector<game::TileShort*> tiles;
  for (int i = 0; i < 6; ++i) {
    tiles.push_back(game::TilePrefabs::Short(nullptr, look));
    tiles.back()->OnInit({0, 4.8f * static_cast<float>(i), 0}, {2.7f, 4.8f}, nullptr, i, 0);
  }
  auto e = Pointer();
  tiles[0]->OnPointerDown(e);
  for (int i = 1; i <= 4; ++i) tiles[i]->OnPointerEnter(e);
  EXPECT_EQ(taps, (std::vector<int>{0, 1, 2, 3}));  // E (index 4) was not tapped
  tiles[4]->OnPointerDown(e);                       // a new press resets the count
  tiles[5]->OnPointerEnter(e);
  EXPECT_EQ(taps, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TileTest, HoldBonusOfALongTileByItsHeight) {
  struct Case {
    float height;
    int bonus;
  };
  for (const Case c : {Case{9.6f, 1}, Case{14.4f, 2}, Case{5.5f, 1}, Case{19.2f, 3}, Case{60.0f, 10}})
    EXPECT_EQ(game::TileLong::HoldBonus(c.height), c.bonus) << c.height;
}

class LongTileTest : public TileTest {
 protected:
  void SetUp() override {
    TileTest::SetUp();
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 9.6f;
    tile = game::TilePrefabs::Long(nullptr, look);
    tile->cameraTarget = camera;
    tile->OnInit({0, -4.8f, 0}, {2.7f, 14.4f}, nullptr, 7, 2);
    finished = TileData::OnTileFinished.Subscribe([this](TileData*) { ++finishes; });
    engine::Engine::Step(kFrame);
    engine::PointerEventData e;
    e.position = camera->WorldToScreenPoint({0, -4.8f, 0}).xy();  // pressed at its bottom
    tile->OnPointerDown(e);
  }
  void TearDown() override {
    finished.Reset();
    TileTest::TearDown();
  }
  // The camera climbs 4.8 units a second for that many seconds.
  void Climb(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      camera->transform().localPosition.y += 4.8f / 60.0f;
      engine::Engine::Step(kFrame);
    }
  }
  engine::Camera* camera = nullptr;
  game::TileLong* tile = nullptr;
  engine::Subscription finished;
  int finishes = 0;
};

TEST_F(LongTileTest, HeldToItsEndItFinishesOnceAndShowsItsBonus) {
  EXPECT_NEAR(tile->fill->size.y, tile->touchVision, 1e-3f);
  Climb(1.5f);
  EXPECT_EQ(finishes, 0);
  EXPECT_NEAR(tile->fill->size.y, tile->touchVision + 7.2f, 0.1f);  // the bar climbs with the camera
  Climb(2.0f);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(tile->isFinish);
  EXPECT_EQ(tile->scoreTM->text(), "+2");
  EXPECT_FALSE(tile->anchor->activeSelf());
}

TEST_F(LongTileTest, ReleasedEarlyItStaysTappedButNeverFinishes) {
  Climb(1.0f);
  engine::PointerEventData e;
  tile->OnPointerUp(e);
  Climb(4.0f);
  EXPECT_TRUE(tile->isTapped);
  EXPECT_TRUE(tile->isTileUpped);
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(tile->scoreTM->text(), "");
}

// The labels over tiles in play ("+N" over a finished long tile, "+1" over a collected bonus) and
// the theme's looks for the first star and crown are made when the run starts, so showing them
// makes no texture in a frame of play.
TEST_F(PlayTest, TheTilesLabelsAndTheThemesLooksAreMadeWhenTheRunStarts) {
  engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");
  ASSERT_TRUE(engine::Renderer::OpenOffscreen(540, 960));
  engine::TextureCache::SetRoot(LANESONG_SOURCE_DIR "/assets");
  struct CloseRenderer {
    ~CloseRenderer() {
      engine::Engine::Reset();  // the textures go before their renderer
      engine::Renderer::Close();
      engine::FontLibrary::Clear();
    }
  } closeRenderer;
  Load({Group(1.0f, 480)});
  StartRun();
  engine::RenderSystem::PreparePictures();  // as the program does once the tiles are placed
  const std::int64_t made = engine::Texture::LiveBytes();
  for (int star : {1, 4}) {
    game::GUIStartInGame::OnStarChange.Invoke(star);
    engine::RenderSystem::PreparePictures();  // every sprite's picture at the size it is drawn now
    EXPECT_EQ(engine::Texture::LiveBytes(), made) << "the look of star " << star;
  }
  auto* longTile = static_cast<game::TileLong*>(ctrl->tilePool->GetTileLong());
  TileData* bonus = ctrl->tilePool->GetTileBonus();
  for (TileData* tile : {static_cast<TileData*>(longTile), bonus}) {
    tile->transform().SetParent(ctrl->tileActiveTf, false);
    tile->transform().localPosition = {0.0f, ctrl->alignCamera->bottom->position().y + 5.0f, 0.0f};
    tile->gameObject()->SetActive(true);
  }
  longTile->OnTileFinish();
  static_cast<game::TileBonus*>(bonus)->collectText->SetActive(true);
  ASSERT_EQ(longTile->scoreTM->text().front(), '+');
  engine::Text::DrawWorldTexts();
  EXPECT_EQ(engine::Texture::LiveBytes(), made) << "the labels";
}

// A picture's first size is made in the frame that first draws it, so a run makes every picture it
// can show before its first tile moves: here the first short tile comes after four long ones, and
// the second lap brings the first crown. Drawn as in a window, where further sizes are made off the
// main thread.
TEST_F(PlayTest, NoPictureIsMadeOnTheMainThreadOnceTheFirstTileMoves) {
  engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");
  ASSERT_TRUE(engine::Renderer::OpenOffscreen(540, 960));
  engine::TextureCache::SetRoot(LANESONG_SOURCE_DIR "/assets");
  engine::TextureCache::SetBackgroundRasterizing(true);
  struct CloseRenderer {
    ~CloseRenderer() {
      engine::TextureCache::WaitForBackgroundRasterizing();
      engine::TextureCache::SetBackgroundRasterizing(false);
      engine::Engine::Reset();  // the textures go before their renderer
      engine::Renderer::Close();
      engine::FontLibrary::Clear();
    }
  } closeRenderer;
  engine::RenderSystem::Install();
  Load({Group(0.0f, 960), Group(2.0f, 960), Group(4.0f, 960), Group(6.0f, 960), Group(8.0f, 480),
        Group(9.0f, 480), Group(10.0f, 480), Group(11.0f, 480)});
  ctrl->isAutoMode = true;
  StartRun();
  Step(10);  // the score panels show each of their looks once, a frame each, while the start tile waits
  ReleaseStartTile();
  ASSERT_EQ(ctrl->gameState, game::GameState::Playing);
  const std::int64_t made = engine::TextureCache::SizesMadeOnMainThread();
  int finishedLongTiles = 0;
  engine::Subscription finished = TileData::OnTileFinished.Subscribe(
      [&](TileData* tile) { finishedLongTiles += dynamic_cast<game::TileLong*>(tile) != nullptr; });
  ASSERT_TRUE(StepUntil([&] { return ctrl->LapCount() == 3; }));  // two laps
  EXPECT_GE(finishedLongTiles, 8);
  EXPECT_EQ(engine::TextureCache::SizesMadeOnMainThread() - made, 0);
}

TEST_F(PlayTest, ThePoolGrowsByOneTileWhenAQueueRunsDry) {
  Load({Group(1.0f, 480)});
  StartRun();  // 9 of each kind made
  game::TilePool& pool = *ctrl->tilePool;
  EXPECT_EQ(pool.poolTileShort.Count(), 9);
  EXPECT_EQ(pool.poolTileLong.Count(), 9);
  std::vector<TileData*> taken;
  for (int i = 0; i < 11; ++i) taken.push_back(pool.GetTileShort());
  EXPECT_EQ(pool.poolTileShort.Count(), 0);
  for (TileData* t : taken) EXPECT_NE(t, nullptr);
  for (TileData* t : taken) pool.RecycleTile(t);
  EXPECT_EQ(pool.poolTileShort.Count(), 11);
  EXPECT_EQ(pool.poolTileLong.Count(), 9);
  EXPECT_EQ(taken[0]->transform().parent(), pool.poolTf);
}

TEST_F(TileTest, HapticsAreOnOnlyWhenTheStoreHoldsOne) {
  EXPECT_TRUE(game::Haptic::IsEnable());  // nothing stored
  for (const auto& [stored, on] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}}) {
    engine::Settings::SetInt(game::Haptic::HAPTIC_SETTING_OPT, stored);
    EXPECT_EQ(game::Haptic::IsEnable(), on) << stored;
  }
}

}  // namespace

namespace {

TEST_F(PlayTest, TheScorePanelsLetTapsThroughToThePlayfield) {
  // Over the star bar, the score and the song panel: nothing from the canvas answers.
  for (const engine::Vector2 p :
       {engine::Vector2{270, 20}, engine::Vector2{270, 70}, engine::Vector2{270, 380}})
    EXPECT_EQ(engine::EventSystem::Raycast(p), nullptr) << p.x << "," << p.y;
}

}  // namespace
