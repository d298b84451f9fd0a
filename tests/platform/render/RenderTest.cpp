#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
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

}  // namespace
