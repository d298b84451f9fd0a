// Time to draw one frame of a play-scene-like picture: the theme background, three lane lines,
// 15 tiles (12 short, 3 long with hold bar, guide line and grab marker) and the play UI (outlined
// score, perfect badge with streak, star bar with six steps, diamond counter), in software at
// 540 x 960 and 1080 x 1920, and on the GPU through a hidden window when a video driver is there.
// Also counts heap allocations per drawn frame once the caches are warm (the goal is none).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/CountingAllocator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace {}  // namespace

namespace {

using engine::Color;
using engine::Vector2;

// An empty picture name gives a plain sprite, which the caller tints through the returned
// renderer. The position is local: for a child such as the hold bar it counts from the parent's
// origin, not from the middle of the screen.
engine::SpriteRenderer* Sprite(const std::string& picture, Vector2 at, Vector2 size, Vector2 pivot, int order,
                               engine::Transform* parent = nullptr) {
  auto* r = engine::GameObject::Create("Sprite", parent)->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(picture.empty() ? engine::Sprite::Plain(size, pivot)
                               : engine::Sprite::FromResource(picture, size, pivot));
  r->sortingOrder = order;
  r->transform().localPosition = {at.x, at.y, 0};
  return r;
}

// Fills the current scene, so the engine must have been reset and the texture and font folders set
// beforehand. World x runs from -5.4 to 5.4 and y from -9.6 to 9.6. Sorting orders stack the
// background (-10), lane lines (-5), tiles (10) and the parts of long tiles (11 to 13).
void BuildPlayPicture() {
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->orthographicSize = 9.6f;  // 19.2 units tall, 10.8 wide: four lanes of 2.7
  Sprite("Themes/Normal/background", {0, 0}, {10.8f, 19.2f}, {0.5f, 0.5f}, -10);
  // The inner lane borders, at x = -2.7, 0 and 2.7.
  for (int i = 1; i <= 3; ++i)
    Sprite("", {-5.4f + 2.7f * i, 0}, {0.04f, 19.2f}, {0.5f, 0.5f}, -5)->color =
        Color::FromRgb(0x9aa0ae, 0.6f);
  // Four tiles to a row, with rows 3.84 apart. i = 6 is lane 2 of row 1: x = -4.05 + 5.4 = 1.35
  // and y = -9.6 + 3.84 = -5.76. The integer division i / 4 gives the row and has to happen before
  // the conversion to float.
  for (int i = 0; i < 15; ++i) {
    const float x = -4.05f + 2.7f * static_cast<float>(i % 4),
                y = -9.6f + 4.8f * static_cast<float>(i / 4) * 0.8f;
    // True for i = 4, 9 and 14, the three long tiles. The last starts at y = 1.92 and is 9.6 tall,
    // so it runs past the top edge at 9.6.
    if (i % 5 == 4) {
      auto* body = Sprite("Art/Play/tile_long", {x, y}, {2.7f, 9.6f}, {0.5f, 0}, 10);
      // The parts are children of the body and measured from its bottom edge: the bar ends at 4.0,
      // where the grab marker is centred, and the guide line runs from 2.0 to 7.2.
      Sprite("Art/Play/hold_bar", {0, 0}, {2.7f, 4.0f}, {0.5f, 0}, 11, &body->transform());
      Sprite("Art/Play/guide_line", {0, 2.0f}, {1.3f, 5.2f}, {0.5f, 0}, 12, &body->transform());
      Sprite("Art/Play/grab_marker", {0, 4.0f}, {1.4f, 1.4f}, {0.5f, 0.5f}, 13, &body->transform());
    } else {
      // The bottom row, i = 0 to 3, is see-through, so the frame includes blended tiles over the
      // background as well as opaque ones.
      Sprite("Art/Play/tile_short", {x, y}, {2.7f, 4.8f}, {0.5f, 0}, 10)->color.a = i < 4 ? 0.35f : 1.0f;
    }
  }
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Canvas", 10);
  engine::Transform* root = &canvas->transform();
  auto* score = engine::UIFactory::CreateText("Score", root, "1234", 130, Color::FromRgb(0x20232b));
  score->fontStyle = engine::FontStyle::Bold;
  score->outlineWidth = 8;
  score->rectTransform()->Place({0.5f, 1}, {0, -140}, {600, 160});
  auto* badge = engine::UIFactory::CreateRect("Perfect", root);
  badge->Place({0.5f, 1}, {0, -290}, {500, 120});
  badge->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.8f;
  auto* plate = engine::UIFactory::CreateImage("Plate", &badge->transform(), "Art/Play/badge");
  // Borders of 50 on a 120 by 120 sprite leave a middle of 20 by 20 to stretch, while the corners
  // keep their shape.
  plate->sprite->border = {50, 50, 50, 50};
  plate->sprite->size = {120, 120};
  plate->type = engine::Image::Type::Sliced;
  engine::UIFactory::CreateText("Text", &badge->transform(), "PERFECT", 68, Color::FromRgb(0xffc53d))
      ->fontStyle = engine::FontStyle::BoldItalic;
  auto* combo =
      engine::UIFactory::CreateText("Combo", &badge->transform(), "✖12", 60, Color::FromRgb(0xffc53d));
  combo->rectTransform()->Place({0.5f, 0}, {0, -40}, {400, 80});
  auto* bar = engine::UIFactory::CreateRect("StarBar", root);
  bar->Place({0.5f, 1}, {0, -40}, {1000, 40});
  engine::UIFactory::CreateImage("Track", &bar->transform(), Color::FromRgb(0xd8dce4));
  auto* fill = engine::UIFactory::CreateImage("Fill", &bar->transform(), "Art/Play/bar_fill");
  fill->type = engine::Image::Type::Filled;
  fill->fillAmount = 0.4f;
  // Anchored at 1/6, 2/6 up to 6/6 of the bar's width and moved 30 to the left, so the last one is
  // centred just inside the right end. The first three show the star, the other three the crown.
  for (int i = 0; i < 6; ++i)
    engine::UIFactory::CreateImage("Step", &bar->transform(),
                                   i < 3 ? "Art/Play/star_on" : "Art/Play/crown_off")
        ->rectTransform()
        ->Place({(i + 1) / 6.0f, 0.5f}, {-30, 0}, {72, 72});
  auto* diamonds = engine::UIFactory::CreateText("Diamonds", root, "12", 64, Color::FromRgb(0x3fa7ff),
                                                 engine::TextAnchor::MiddleRight);
  diamonds->rectTransform()->Place({1, 1}, {-160, -140}, {260, 100});
}

// The scene goes first, then the renderer and the fonts that drew it. Gpu also calls this when no
// usable renderer was opened.
void Teardown() {
  engine::Engine::Reset();
  engine::Renderer::Close();
  engine::FontLibrary::Clear();
}

// Expects an open renderer with the texture and font folders set, and leaves the teardown to its
// caller.
void Measure(benchmark::State& state) {
  BuildPlayPicture();
  for (int i = 0; i < 3; ++i) engine::RenderSystem::DrawFrame();  // textures made, glyphs laid out
  // Counted over a single frame outside the timed loop, so neither the pixel read-back nor the
  // benchmark library can add to the number.
  const long long before = benchsupport::Allocations();
  engine::RenderSystem::DrawFrame();
  state.counters["allocs/frame"] = static_cast<double>(benchsupport::Allocations() - before);
  // The time per iteration includes the read-back, in software as well as on the GPU.
  for (auto _ : state) {
    engine::RenderSystem::DrawFrame();
    // Waits for the frame to be drawn (GPUs queue commands): one pixel read back.
    benchmark::DoNotOptimize(engine::Renderer::ReadPixel(0, 0));
  }
  state.counters["sprites"] = engine::RenderSystem::drawnSprites();
}

// The two arguments are the width and height in pixels.
void Software(benchmark::State& state) {
  engine::Engine::Reset();
  // Set before Measure builds the picture, whose sprites and texts are looked up under these
  // folders.
  engine::TextureCache::SetRoot(LANESONG_SOURCE_DIR "/assets");
  engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");
  if (!engine::Renderer::OpenOffscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  Measure(state);
  Teardown();
}

void Gpu(benchmark::State& state) {
  engine::Engine::Reset();
  engine::TextureCache::SetRoot(LANESONG_SOURCE_DIR "/assets");
  engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");
  // Paired with the SDL_QuitSubSystem at the end. Without a video driver the run is reported as
  // skipped and there is nothing to undo.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video driver");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, static_cast<int>(state.range(0)),
                                        static_cast<int>(state.range(1)), SDL_WINDOW_HIDDEN);
  // The order matters: OpenWindow is not reached with a null window, and isSoftware is asked only
  // once a renderer is open. A software renderer is turned down so that its times do not appear
  // under the GPU's name.
  if (!window || !engine::Renderer::OpenWindow(window) || engine::Renderer::isSoftware()) {
    state.SkipWithError("no GPU renderer");
  } else {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(engine::Renderer::sdl(), &info);
    // Puts the name of SDL's render driver beside the times, since results from different drivers
    // do not compare.
    state.SetLabel(info.name);
    Measure(state);
  }
  // Runs after a skip too. The renderer draws into the window, so it is closed before the window
  // is destroyed, and the video subsystem goes last.
  Teardown();
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

// Both sizes are 9:16, so the 10.8 by 19.2 picture fills them exactly. The second has four times
// the pixels with the same sprites, which separates the cost per pixel from the cost per sprite.
BENCHMARK(Software)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(Gpu)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
