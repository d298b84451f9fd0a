#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"

namespace engine {
namespace {

struct RenderState {
  Subscription hook;
  Event<> overlays;
  std::vector<SpriteRenderer*> order;  // reused every frame
  int drawn = 0;
};

RenderState& S() {
  static RenderState state;
  return state;
}

// Under half a pixel on a side draws nothing (a finished long tile's empty bar is 0 x 0), so it asks
// for no picture: the cache's smallest size, 4 x 4, would be drawn at its own size in its place.
bool CoversAPixel(const Rect& screen) {
  return screen.width >= 0.5f && screen.height >= 0.5f;
}

// Where a sprite lands on screen and the texture it draws with (null: a plain rectangle);
// false when it draws nothing this frame.
bool Resolve(const Camera& camera, const Rect& view, SpriteRenderer& r, Rect& screen,
             const Texture*& texture) {
  if (!r.gameObject()->activeInHierarchy() || r.color.a <= 0.0f) return false;
  const Rect b = r.Bounds();
  const float sx = static_cast<float>(Screen::width) / view.width;
  const float sy = static_cast<float>(Screen::height) / view.height;
  const Vector3 topLeft = camera.WorldToScreenPoint(Vector3{b.x, b.y + b.height, 0.0f});
  screen = {topLeft.x, topLeft.y, b.width * sx, b.height * sy};
  if (!CoversAPixel(screen)) return false;
  if (screen.x > Screen::width || screen.y > Screen::height || screen.x + screen.width < 0 ||
      screen.y + screen.height < 0)
    return false;
  const Sprite* sprite = r.sprite.get();
  texture = nullptr;
  if (sprite && sprite->texture)
    texture = sprite->texture.get();
  else if (sprite && !sprite->source.empty())
    texture = TextureCache::Get(sprite->source, static_cast<int>(std::lround(screen.width)),
                                static_cast<int>(std::lround(screen.height)));
  return true;
}

// An opaque picture over the whole screen (the theme's background) makes clearing it first wasted
// work: on the software renderer a clear costs about as much as drawing the picture.
bool CoversScreen(SpriteRenderer& r, const Rect& screen, const Texture* texture) {
  if (!texture || !texture->opaque() || r.color.a < 1.0f || r.material || r.transform().rotation() != 0.0f)
    return false;
  const Rect drawn = Renderer::SnapToTexture(*texture, screen);
  return drawn.x <= 0 && drawn.y <= 0 && drawn.x + drawn.width >= Screen::width &&
         drawn.y + drawn.height >= Screen::height;
}

void DrawSprite(SpriteRenderer& r, const Rect& screen, const Texture* texture) {
  ++S().drawn;
  const Vector3 scale = r.transform().lossyScale();
  const bool flipX = r.flipX != (scale.x < 0), flipY = r.flipY != (scale.y < 0);
  if (r.material && r.material->effect() == "RadialCut") {
    const float cut = std::clamp(r.material->GetFloat("_Arc2"), 0.0f, 360.0f);
    Renderer::DrawRadial(texture, screen, r.color, cut, 360.0f - cut);
    return;
  }
  if (!texture) {
    Renderer::FillRect(screen, r.color);
    return;
  }
  Renderer::DrawTexture(*texture, Renderer::SnapToTexture(*texture, screen), r.color, nullptr, flipX, flipY,
                        -r.transform().rotation());
}

}  // namespace

void RenderSystem::Install() {
  if (!S().hook.Active()) S().hook = Engine::AddHook(FramePhase::Render, [] { DrawFrame(); });
}

void RenderSystem::Uninstall() {
  S().hook.Reset();
}

bool RenderSystem::Installed() {
  return S().hook.Active();
}

void RenderSystem::DrawFrame() {
  auto& s = S();
  s.drawn = 0;
  if (!Renderer::IsOpen()) return;
  TextureCache::TakeFinishedPictures();
  Camera* camera = Camera::main();
  const Rect view = camera ? camera->ViewRect() : Rect{};
  if (!camera || view.width <= 0 || view.height <= 0) {
    Renderer::Clear(camera ? camera->backgroundColor : screenColor);
    s.overlays.Invoke();
    return;
  }
  // As much room as the list of renderers has, so the copy grows only when that list does.
  s.order.reserve(SpriteRenderer::Enabled().capacity());
  s.order.assign(SpriteRenderer::Enabled().begin(), SpriteRenderer::Enabled().end());
  std::sort(s.order.begin(), s.order.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSequence() < b->enableSequence();
  });
  bool cleared = false;
  for (SpriteRenderer* r : s.order) {
    Rect screen;
    const Texture* texture = nullptr;
    if (!Resolve(*camera, view, *r, screen, texture)) continue;
    if (!cleared) {
      Renderer::Clear(camera->backgroundColor, !CoversScreen(*r, screen, texture));
      cleared = true;
    }
    DrawSprite(*r, screen, texture);
  }
  if (!cleared) Renderer::Clear(camera->backgroundColor);
  s.overlays.Invoke();
}

void RenderSystem::PreparePictures() {
  std::vector<SpriteRenderer*> renderers;
  SceneManager::ActiveScene().ForEachRoot(
      [&renderers](GameObject* root) { root->GetComponentsInChildren(renderers, /*includeInactive=*/true); });
  for (SpriteRenderer* r : renderers)
    if (r->sprite) PreparePicture(*r, *r->sprite);
}

void RenderSystem::PreparePicture(const SpriteRenderer& renderer, const Sprite& sprite) {
  PreparePicture(renderer, sprite, renderer.size);
}

void RenderSystem::PreparePicture(const SpriteRenderer& renderer, const Sprite& sprite, Vector2 size) {
  Camera* camera = Camera::main();
  const Rect view = camera ? camera->ViewRect() : Rect{};
  if (!Renderer::IsOpen() || !camera || view.width <= 0 || view.height <= 0) return;
  if (sprite.texture || sprite.source.empty()) return;
  const float sx = static_cast<float>(Screen::width) / view.width;
  const float sy = static_cast<float>(Screen::height) / view.height;
  const Vector3 scale = renderer.transform().lossyScale();
  const Rect screen{0.0f, 0.0f, size.x * std::fabs(scale.x) * sx, size.y * std::fabs(scale.y) * sy};
  if (CoversAPixel(screen))
    TextureCache::Get(sprite.source, static_cast<int>(std::lround(screen.width)),
                      static_cast<int>(std::lround(screen.height)));
}

Subscription RenderSystem::AddOverlay(std::function<void()> draw) {
  return S().overlays.Subscribe(std::move(draw));
}

int RenderSystem::drawnSprites() {
  return S().drawn;
}

}  // namespace engine
