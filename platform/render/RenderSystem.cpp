#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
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

void DrawSprite(const Camera& camera, const Rect& view, SpriteRenderer& r) {
  if (!r.gameObject()->activeInHierarchy() || r.color.a <= 0.0f) return;
  const Rect b = r.Bounds();
  const float sx = static_cast<float>(Screen::width) / view.width;
  const float sy = static_cast<float>(Screen::height) / view.height;
  const Vector3 topLeft = camera.WorldToScreenPoint(Vector3{b.x, b.y + b.height, 0.0f});
  const Rect screen{topLeft.x, topLeft.y, b.width * sx, b.height * sy};
  if (screen.x > Screen::width || screen.y > Screen::height || screen.x + screen.width < 0 ||
      screen.y + screen.height < 0)
    return;
  ++S().drawn;
  const Sprite* sprite = r.sprite.get();
  const Texture* texture = nullptr;
  if (sprite && sprite->texture) texture = sprite->texture.get();
  else if (sprite && !sprite->source.empty())
    texture = TextureCache::Get(sprite->source, static_cast<int>(std::lround(screen.width)),
                                static_cast<int>(std::lround(screen.height)));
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
  Renderer::DrawTexture(*texture, screen, r.color, nullptr, flipX, flipY, -r.transform().rotation());
}

}  // namespace

void RenderSystem::Install() {
  if (!S().hook.Active()) S().hook = Engine::AddHook(FramePhase::Render, [] { DrawFrame(); });
}

void RenderSystem::Uninstall() { S().hook.Reset(); }

bool RenderSystem::Installed() { return S().hook.Active(); }

void RenderSystem::DrawFrame() {
  auto& s = S();
  s.drawn = 0;
  if (!Renderer::IsOpen()) return;
  Camera* camera = Camera::main();
  Renderer::Clear(camera ? camera->backgroundColor : Color::Black());
  if (camera) {
    const Rect view = camera->ViewRect();
    s.order.assign(SpriteRenderer::Enabled().begin(), SpriteRenderer::Enabled().end());
    std::sort(s.order.begin(), s.order.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->enableSequence() < b->enableSequence();
    });
    if (view.width > 0 && view.height > 0)
      for (SpriteRenderer* r : s.order) DrawSprite(*camera, view, *r);
  }
  s.overlays.Invoke();
}

Subscription RenderSystem::AddOverlay(std::function<void()> draw) { return S().overlays.Subscribe(std::move(draw)); }

int RenderSystem::drawnSprites() { return S().drawn; }

}  // namespace engine
