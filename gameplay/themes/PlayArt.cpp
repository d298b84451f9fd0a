#include "gameplay/themes/PlayArt.h"

#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace game {

void PlayArt::Paint(engine::SpriteRenderer* r, const std::string& picture) {
  if (!r) return;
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
  if (border > 0.0f) image->type = engine::Image::Type::Sliced;
  image->color = engine::Color::White().WithAlpha(image->color.a);
}

}  // namespace game
