#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"

using engine::Color;
using engine::Renderer;

namespace {

constexpr const char* kFixtures = LANESONG_SOURCE_DIR "/tests/platform/render/fixtures";

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ASSERT_TRUE(Renderer::OpenOffscreen(540, 960));
    engine::TextureCache::SetRoot(kFixtures);
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 9.6f;  // 19.2 units tall, 10.8 wide: 50 px per unit
    cam->backgroundColor = Color::FromRgb(0x102030);
  }
  void TearDown() override {
    engine::Engine::Reset();
    Renderer::Close();
  }
  engine::SpriteRenderer* Sprite(const std::string& source, engine::Vector2 at, engine::Vector2 size,
                                 Color color, int order) {
    auto* r = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    auto sprite = engine::Sprite::Plain(size);
    sprite->source = source;
    r->SetSprite(sprite);
    r->color = color;
    r->sortingOrder = order;
    r->transform().localPosition = {at.x, at.y, 0};
    return r;
  }
};

TEST_F(RenderTest, SpritesDrawThroughTheCameraInSortingOrder) {
  Sprite("", {0, 0}, {2, 2}, Color::FromRgb(0xff0000), 1);
  Sprite("ring", {0.5f, 0}, {2, 2}, Color::FromRgb(0x00ff00), 2);  // an SVG, in front
  Sprite("", {1.0f, 0}, {2, 2}, Color::FromRgb(0x0000ff), 0);      // behind both
  engine::RenderSystem::DrawFrame();
  EXPECT_TRUE(Near(Renderer::ReadPixel(10, 10), Color::FromRgb(0x102030)));
  EXPECT_TRUE(Near(Renderer::ReadPixel(270 - 40, 480), Color::FromRgb(0xff0000)));  // world (-0.8, 0)
  EXPECT_TRUE(Near(Renderer::ReadPixel(270 + 10, 480), Color::FromRgb(0x00ff00)));
  EXPECT_TRUE(Near(Renderer::ReadPixel(270 + 90, 480), Color::FromRgb(0x0000ff)));
  EXPECT_EQ(engine::RenderSystem::drawnSprites(), 3);
}

// A sprite under half a pixel on a side (a finished long tile's empty bar) draws nothing and makes
// no picture: the smallest size made, 4 x 4, would be drawn at its own size in its place.
TEST_F(RenderTest, ASpriteWithoutASizeDrawsNothingAndAsksForNoPicture) {
  for (const engine::Vector2 size : {engine::Vector2{0, 0}, engine::Vector2{2, 0}, engine::Vector2{2, 0.001f},
                                     engine::Vector2{0.005f, 2}}) {
    engine::SpriteRenderer* bar = Sprite("ring", {0, 0}, size, Color::White(), 0);
    engine::RenderSystem::PreparePicture(*bar, *bar->sprite);
    engine::RenderSystem::DrawFrame();
    EXPECT_EQ(engine::RenderSystem::drawnSprites(), 0) << size.x << " x " << size.y;
    EXPECT_EQ(engine::TextureCache::TextureCount(), 0) << size.x << " x " << size.y;
    EXPECT_TRUE(Near(Renderer::ReadPixel(270, 480), Color::FromRgb(0x102030))) << size.x << " x " << size.y;
    engine::GameObject::DestroyImmediate(bar->gameObject());
  }
}

TEST_F(RenderTest, TheRadialCutMaterialHidesItsArcClockwiseFromTheTop) {
  auto* ring = Sprite("ring", {0, 0}, {4, 4}, Color::White(), 0);
  ring->material = std::make_shared<engine::Material>("RadialCut");
  ring->material->SetFloat("_Arc2", 90.0f);  // the top-right quarter is cut away
  engine::RenderSystem::DrawFrame();
  EXPECT_TRUE(Near(Renderer::ReadPixel(270 + 50, 480 - 50), Color::FromRgb(0x102030)));
  EXPECT_TRUE(Near(Renderer::ReadPixel(270 + 50, 480 + 50), Color::White()));
  EXPECT_TRUE(Near(Renderer::ReadPixel(270 - 50, 480 - 50), Color::White()));
  const std::string shot = LANESONG_BINARY_DIR "/render_radial_cut.png";
  ASSERT_TRUE(Renderer::SaveScreenshot(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

TEST_F(RenderTest, RectanglesSharingAFractionalEdgeLeaveNoSeam) {
  // 10.6 + 20.6 = 31.2: cutting position and size down separately would leave column 30 empty.
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(white, nullptr);
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  const auto texture = engine::Texture::FromSurface(white);
  SDL_FreeSurface(white);
  ASSERT_TRUE(texture);
  for (const bool textured : {false, true}) {
    Renderer::Clear(Color::FromRgb(0x102030));
    for (const engine::Rect& r :
         {engine::Rect{10.6f, 10.4f, 20.6f, 20.6f}, engine::Rect{31.2f, 10.4f, 20.0f, 20.6f},
          engine::Rect{10.6f, 31.0f, 20.6f, 20.0f}}) {
      if (textured)
        Renderer::DrawTexture(*texture, r, Color::White());
      else
        Renderer::FillRect(r, Color::White());
    }
    for (const auto& [x, y] : {std::pair{30, 20}, std::pair{31, 20}, std::pair{20, 30}, std::pair{20, 31}})
      EXPECT_TRUE(Near(Renderer::ReadPixel(x, y), Color::White())) << textured << " at " << x << "," << y;
    EXPECT_TRUE(
        Near(Renderer::ReadPixel(52, 20), Color::FromRgb(0x102030)));  // 51.2 rounds to 51: 52 stays empty
  }
}

TEST_F(RenderTest, PicturesDecodeFromBytesAndMissingOnesAnswerNone) {
  EXPECT_EQ(engine::TextureCache::Get("no/such/picture", 10, 10), nullptr);
  EXPECT_EQ(engine::TextureCache::Get("../escape", 10, 10), nullptr);
  EXPECT_EQ(engine::Texture::FromEncodedBytes({1, 2, 3}), nullptr);
  // A 3 x 2 PNG written by the renderer, read back as a centred 2 x 2 square.
  const std::string path = LANESONG_BINARY_DIR "/render_small.png";
  ASSERT_TRUE(Renderer::OpenOffscreen(3, 2));
  Renderer::Clear(Color::FromRgb(0x336699));
  ASSERT_TRUE(Renderer::SaveScreenshot(path));
  std::vector<unsigned char> bytes(std::filesystem::file_size(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  auto full = engine::Texture::FromEncodedBytes(bytes);
  auto square = engine::Texture::FromEncodedBytesSquare(bytes);
  ASSERT_TRUE(full && square);
  EXPECT_EQ(full->width(), 3);
  EXPECT_EQ(square->width(), 2);
  EXPECT_EQ(square->height(), 2);
}

TEST_F(RenderTest, ANewSizeOfAPictureInUseIsMadeInTheBackgroundWhileTheNearestStandsIn) {
  struct BackgroundOff {
    ~BackgroundOff() { engine::TextureCache::SetBackgroundRasterizing(false); }
  } restore;
  engine::TextureCache::SetBackgroundRasterizing(true);
  const std::int64_t before = engine::Texture::LiveBytes();
  auto made = [] {
    engine::TextureCache::WaitForBackgroundRasterizing();
    engine::TextureCache::TakeFinishedPictures();
  };
  engine::Texture* first = engine::TextureCache::Get("ring", 40, 40);  // the first size: made at once
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width(), 40);
  EXPECT_EQ(engine::TextureCache::Get("ring", 80, 80), first);  // twice as large: stands in, queued
  made();
  EXPECT_EQ(engine::TextureCache::Get("ring", 80, 80)->width(), 80);
  EXPECT_EQ(engine::Texture::LiveBytes() - before, (40 * 40 + 80 * 80) * 4);

  // Within 10 % of a size made: only a size asked for on 3 frames in a row is made (a scale
  // animation passing through it is not).
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(engine::TextureCache::Get("ring", 84, 84)->width(), 80) << "frame " << frame;
    made();
    engine::Engine::Step(1.0 / 60.0);
  }
  EXPECT_EQ(engine::TextureCache::Get("ring", 84, 84)->width(), 84);
}

// A screen that goes on drawing a picture keeps it, and so does one that asked for it once (a
// picture it hides until later) while it is the screen; after a change of screen, what the new
// screen does not ask for goes 5 s after the change, and going back sooner finds it made.
TEST_F(RenderTest, PicturesAScreenNoLongerShowsAreReleasedAfterTheReuseWindow) {
  for (const char* name : {"Home", "Play"}) engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
  const std::int64_t before = engine::Texture::LiveBytes();
  constexpr std::int64_t kRing40 = 40 * 40 * 4, kRing80 = 80 * 80 * 4;
  // Frames of `seconds`, the renderer's turn at the start of each; `drawn` asks for ring 80 x 80.
  auto frames = [](double seconds, bool drawn) {
    for (double t = 0; t < seconds; t += 0.1) {
      engine::Engine::Step(0.1);
      engine::TextureCache::TakeFinishedPictures();
      if (drawn) engine::TextureCache::Get("ring", 80, 80);
    }
  };
  engine::SceneManager::LoadSceneImmediate("Home");
  engine::Texture* hidden = engine::TextureCache::Get("ring", 40, 40);  // asked for once
  frames(10.0, true);
  EXPECT_EQ(engine::Texture::LiveBytes() - before, kRing40 + kRing80) << "the screen still shows both";

  engine::SceneManager::LoadSceneImmediate("Play");
  frames(3.0, false);
  EXPECT_EQ(engine::Texture::LiveBytes() - before, kRing40 + kRing80) << "within the reuse window";
  engine::SceneManager::LoadSceneImmediate("Home");
  EXPECT_EQ(engine::TextureCache::Get("ring", 40, 40), hidden) << "going back makes nothing again";
  frames(3.0, true);

  engine::SceneManager::LoadSceneImmediate("Play");
  frames(7.0, true);  // the new screen draws the large ring, not the small one
  EXPECT_EQ(engine::Texture::LiveBytes() - before, kRing80);
  engine::SceneManager::LoadSceneImmediate("Home");
  frames(7.0, false);  // the renderer looks once a second
  EXPECT_EQ(engine::Texture::LiveBytes(), before) << "no screen shows the picture";
  EXPECT_EQ(engine::TextureCache::TextureCount(), 0);
  EXPECT_EQ(engine::TextureCache::Get("ring", 40, 40)->width(), 40) << "made again when asked for";
}

}  // namespace
