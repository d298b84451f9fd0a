#include "gameplay/tiles/TilePrefabs.h"

#include "gameplay/bonus/TileBonus.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TileShort.h"
#include "gameplay/tiles/TileStart.h"
#include "gameplay/tiles/TileWrong.h"
#include "platform/core/GameObject.h"
#include "platform/input/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vector2 kBottomMiddle{0.5f, 0.0f};
constexpr engine::Vector2 kOneTile{2.7f, 4.8f};

engine::SpriteRenderer* AddSprite(engine::GameObject* go, engine::Color color, engine::Vector2 size, int order,
                                  engine::Vector2 pivot = kBottomMiddle) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(engine::Sprite::Plain(size, pivot));
  r->color = color;
  r->sortingOrder = order;
  return r;
}

// The body every kind shares: the sprite, its touch box and the tile component.
template <class T>
T* Body(const char* name, engine::Transform* parent, engine::Color color, int order, bool touchable = true) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  T* tile = go->AddComponent<T>();
  tile->sprite = AddSprite(go, color, kOneTile, order);
  if (touchable) {
    tile->collider = go->AddComponent<engine::Collider2D>();
    tile->collider->size = kOneTile;
    tile->collider->offset = {0.0f, kOneTile.y * 0.5f};
    tile->collider->order = order;
  }
  return tile;
}

}  // namespace

TileShort* TilePrefabs::Short(engine::Transform* parent, const TileLook& look) {
  auto* tile = Body<TileShort>("TileShort", parent, look.body, look.sortingOrder);
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Short(p, look); };
  return tile;
}

TileLong* TilePrefabs::Long(engine::Transform* parent, const TileLook& look) {
  auto* tile = Body<TileLong>("TileLong", parent, look.body, look.sortingOrder);
  engine::Transform* root = &tile->transform();
  tile->fill = AddSprite(engine::GameObject::Create("Fill", root), look.fill, {kOneTile.x, 0.001f}, look.sortingOrder + 1);
  engine::GameObject* tail = engine::GameObject::Create("Tail", root);
  tail->transform().localPosition = {0.0f, tile->touchVision, 0.0f};
  tile->tail = AddSprite(tail, look.tail, {TileLong::kTailWidth, 0.0f}, look.sortingOrder + 2);
  tile->anchor = engine::GameObject::Create("Anchor", root);
  tile->anchor->transform().localPosition = {0.0f, tile->touchVision, 0.0f};
  AddSprite(tile->anchor, look.tail, {1.0f, 1.0f}, look.sortingOrder + 3, {0.5f, 0.5f});
  engine::GameObject* text = engine::GameObject::Create("ScoreText", root);
  tile->scoreTM = text->AddComponent<engine::Text>();
  tile->scoreTM->color = look.fill;
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Long(p, look); };
  return tile;
}

TileStart* TilePrefabs::Start(engine::Transform* parent, const TileLook& look) {
  auto* tile = Body<TileStart>("TileStart", parent, look.start, look.sortingOrder);
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Start(p, look); };
  return tile;
}

TileWrong* TilePrefabs::Wrong(engine::Transform* parent, const TileLook& look) {
  auto* tile = Body<TileWrong>("TileWrong", parent, look.wrong, look.sortingOrder - 1, /*touchable=*/false);
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Wrong(p, look); };
  return tile;
}

TileBonus* TilePrefabs::Bonus(engine::Transform* parent, const TileLook& look) {
  auto* tile = Body<TileBonus>("TileBonus", parent, look.bonus, look.sortingOrder + 5);
  // A diamond of its own size, centred in the lower part of the tile's row.
  tile->sprite->size = {kBonusSize, kBonusSize};
  tile->collider->size = {kBonusSize, kBonusSize};
  tile->collider->offset = {0.0f, kBonusSize * 0.5f};
  tile->collectText = engine::GameObject::Create("CollectText", &tile->transform());
  tile->collectText->transform().localPosition = {0.0f, kBonusSize + 0.5f, 0.0f};
  tile->collectText->AddComponent<engine::Text>()->SetText("+1");
  tile->collectText->SetActive(false);
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Bonus(p, look); };
  return tile;
}

}  // namespace game
