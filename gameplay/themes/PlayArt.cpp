/*
 * Puts picture resources on world sprites and UI images, and makes hidden UI content ahead of its
 * first showing. Both Paint overloads swap the sprite and reset the tint to white, but keep the
 * alpha, so a half-faded object stays half-faded. PrepareHidden needs an open renderer and
 * otherwise does nothing.
 */
#include "gameplay/themes/PlayArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void PlayArt::Paint(engine::SpriteRenderer* r, const std::string& picture) {
  if (!r) return;
  // Size and pivot are read before the sprite is replaced. A renderer without a sprite gives its
  // own size and a centred pivot.
  const engine::Vector2 size = r->sprite ? r->sprite->size : r->size;
  const engine::Vector2 pivot = r->sprite ? r->sprite->pivot : engine::Vector2{0.5f, 0.5f};
  r->sprite = engine::Sprite::FromResource(picture, size, pivot);
  r->color = engine::Color::White().WithAlpha(r->color.a);
}

std::shared_ptr<engine::Sprite> PlayArt::UiSprite(const std::string& picture, engine::Vector2 size,
                                                  float border) {
  auto sprite = engine::Sprite::FromResource(picture, size);
  if (border > 0.0f) sprite->border = {border, border, border, border};
  return sprite;
}

void PlayArt::Paint(engine::Image* image, const std::string& picture, engine::Vector2 size, float border) {
  if (!image) return;
  image->sprite = UiSprite(picture, size, border);
  // With no border the image keeps the type it already had.
  if (border > 0.0f) image->type = engine::Image::Type::Sliced;
  image->color = engine::Color::White().WithAlpha(image->color.a);
}

void PlayArt::PrepareHidden(engine::GameObject* root) {
  if (!root || !engine::Renderer::IsOpen()) return;
  const float ppu = engine::Canvas::scaleFactor();
  // Canvas units to whole pixels, never below 1: at a factor of 1.5, 100 units give 150 pixels,
  // while 0.2 units would round to 0 and become 1.
  auto pixels = [ppu](float units) { return std::max(1, static_cast<int>(std::lround(units * ppu))); };
  std::vector<engine::Image*> images;
  root->GetComponentsInChildren(images, /*includeInactive=*/true);
  // Sprites that already hold a texture or name no source are skipped. The result of Get is
  // dropped, as the call is made only to fill the cache.
  for (const engine::Image* image : images)
    if (const engine::Sprite* sprite = image->sprite.get();
        sprite && !sprite->texture && !sprite->source.empty())
      engine::TextureCache::Get(sprite->source, pixels(sprite->size.x), pixels(sprite->size.y));
  std::vector<engine::Text*> texts;
  root->GetComponentsInChildren(texts, /*includeInactive=*/true);
  for (engine::Text* text : texts) text->Prepare();
}

}  // namespace game
