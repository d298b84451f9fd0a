/*
 * Assembles each kind of tile from game objects, sprites, colliders and texts. Body makes the part
 * the kinds have in common, and each builder then paints it and adds its own children. The last
 * step of a builder stores a prefab function that calls the same builder with the same look, so a
 * copy is built from scratch and can itself be copied.
 */
#include "gameplay/tiles/TilePrefabs.h"

#include "gameplay/bonus/TileBonus.h"
#include "gameplay/themes/PlayArt.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TileShort.h"
#include "gameplay/tiles/TileStart.h"
#include "gameplay/tiles/TileWrong.h"
#include "platform/core/GameObject.h"
#include "platform/input/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "session/l10n/LocalizedText.h"

namespace game {
namespace {

// Matches the tile's position rule: a sprite grows upwards from its transform, so changing its
// height leaves the bottom edge in place.
constexpr engine::Vector2 kBottomMiddle{0.5f, 0.0f};
constexpr engine::Vector2 kOneTile{2.7f, 4.8f};

engine::SpriteRenderer* AddSprite(engine::GameObject* go, engine::Color color, engine::Vector2 size,
                                  int order, engine::Vector2 pivot = kBottomMiddle) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  // The plain sprite gives the renderer its size and pivot; the builders paint the artwork over it
  // afterwards.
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
  // An untouchable tile keeps a null collider, which TileData::OnInit allows for.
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
  PlayArt::Paint(tile->sprite, PlayArt::kTileShort);
  // The look is captured by value, because the caller's reference may be gone by the time the pool
  // asks for a copy.
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Short(p, look); };
  return tile;
}

TileLong* TilePrefabs::Long(engine::Transform* parent, const TileLook& look) {
  auto* tile = Body<TileLong>("TileLong", parent, look.body, look.sortingOrder);
  PlayArt::Paint(tile->sprite, PlayArt::kTileLong);
  engine::Transform* root = &tile->transform();
  // Children draw in steps above the body: with the default order of 10, the bar is at 11, the
  // guide line at 12 and the marker at 13.
  tile->fill = AddSprite(engine::GameObject::Create("Fill", root), look.fill, {kOneTile.x, 0.001f},
                         look.sortingOrder + 1);
  PlayArt::Paint(tile->fill, PlayArt::kHoldBar);
  engine::GameObject* tail = engine::GameObject::Create("Tail", root);
  // Starts where a bar pressed at the very bottom would end. On a tile 9.6 high the line is 5.2
  // long, so it runs from 2.0 to 7.2 and stops 2.4 below the top.
  tail->transform().localPosition = {0.0f, tile->touchVision, 0.0f};
  // The height stays 0 until OnInit knows how tall the tile is.
  tile->tail = AddSprite(tail, look.tail, {TileLong::kTailWidth, 0.0f}, look.sortingOrder + 2);
  PlayArt::Paint(tile->tail, PlayArt::kGuideLine);
  tile->anchor = engine::GameObject::Create("Anchor", root);
  tile->anchor->transform().localPosition = {0.0f, tile->touchVision, 0.0f};
  // The marker is pivoted at its centre, unlike the other sprites here, so it sits around the
  // point where the guide line starts.
  PlayArt::Paint(AddSprite(tile->anchor, look.tail, {1.4f, 1.4f}, look.sortingOrder + 3, {0.5f, 0.5f}),
                 PlayArt::kGrabMarker);
  engine::GameObject* text = engine::GameObject::Create("ScoreText", root);
  tile->scoreTM = TextFromData::Mark(text->AddComponent<engine::Text>());
  tile->scoreTM->color = look.fill;
  tile->scoreTM->fontSize = 110.0f;  // hundredths of a world unit: about a third of the tile's width
  tile->scoreTM->fontStyle = engine::FontStyle::Bold;
  // "+N" takes a new number at every finish: placed from glyphs that all long tiles share.
  tile->scoreTM->drawnByGlyph = true;
  // The plus sign is the one character known in advance; the digits depend on the tile's height.
  tile->scoreTM->preparedGlyphs = "+";
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Long(p, look); };
  return tile;
}

TileStart* TilePrefabs::Start(engine::Transform* parent, const TileLook& look) {
  auto* tile = Body<TileStart>("TileStart", parent, look.start, look.sortingOrder);
  PlayArt::Paint(tile->sprite, PlayArt::kTileStart);
  engine::GameObject* label = engine::GameObject::Create("Label", &tile->transform());
  // 4.8 * 0.5 + 0.6 puts the label 3.0 above the bottom edge, a little over the middle.
  label->transform().localPosition = {0.0f, kOneTile.y * 0.5f + 0.6f, 0.0f};
  auto* text = label->AddComponent<engine::Text>();
  text->SetText("Start");
  LocalizedText::Attach(text, "112");
  text->fontSize = 80.0f;
  text->fontStyle = engine::FontStyle::Bold;
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Start(p, look); };
  return tile;
}

TileWrong* TilePrefabs::Wrong(engine::Transform* parent, const TileLook& look) {
  // One step lower than the other kinds, so at the default order the marker is at 9 and the tiles
  // at 10.
  auto* tile = Body<TileWrong>("TileWrong", parent, look.wrong, look.sortingOrder - 1, /*touchable=*/false);
  PlayArt::Paint(tile->sprite, PlayArt::kTileWrong);
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Wrong(p, look); };
  return tile;
}

TileBonus* TilePrefabs::Bonus(engine::Transform* parent, const TileLook& look) {
  // Five steps up puts the diamond above every part of a long tile with the same look, whose
  // highest is at +3.
  auto* tile = Body<TileBonus>("TileBonus", parent, look.bonus, look.sortingOrder + 5);
  // A diamond of its own size, centred in the lower part of the tile's row.
  tile->sprite->size = {kBonusSize, kBonusSize};
  PlayArt::Paint(tile->sprite, PlayArt::kDiamond);
  // Body made the collider for a full tile, so it has to shrink along with the sprite or touches
  // beside the diamond would count.
  tile->collider->size = {kBonusSize, kBonusSize};
  tile->collider->offset = {0.0f, kBonusSize * 0.5f};
  tile->collectText = engine::GameObject::Create("CollectText", &tile->transform());
  // 1.6 + 0.5 places the text 2.1 above the bottom, clear of the diamond.
  tile->collectText->transform().localPosition = {0.0f, kBonusSize + 0.5f, 0.0f};
  auto* collect = tile->collectText->AddComponent<engine::Text>();
  collect->SetText("+1");
  TextFromData::Mark(collect);
  collect->fontSize = 90.0f;
  collect->fontStyle = engine::FontStyle::Bold;
  collect->color = look.bonus;
  // Built hidden, so a fresh tile does not show its reward text.
  tile->collectText->SetActive(false);
  tile->prefab = [look](engine::Transform* p) -> TileData* { return Bonus(p, look); };
  return tile;
}

}  // namespace game
