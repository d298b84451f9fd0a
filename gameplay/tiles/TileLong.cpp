/*
 * Runs the hold on a long tile. A tap records the screen point and sizes the bar, then Update
 * regrows the bar until it covers the sprite, which finishes the tile, or until a release stops
 * the growth. OnInit puts back what a finish changed, so the same tile can be placed again.
 */
#include "gameplay/tiles/TileLong.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
constexpr float kEmptyBarHeight = 0.001f;
constexpr float kTileHeight = 4.8f;
}  // namespace

int TileLong::HoldBonus(float spriteHeight) {
  // A height of 24 gives 24 / 4.8 - 1 = 4; 9.6 gives 1; 72 gives 14, which is capped to 10.
  const int bonus = std::min(engine::mathf::RoundToInt(spriteHeight / kTileHeight - 1.0f), kMaxHoldBonus);
  return bonus < 2 ? 1 : bonus;
}

void TileLong::OnInit(engine::Vector3 pos, engine::Vector2 size, const NoteGroup* _noteData, int _note_index,
                      int _lane) {
  // The base goes first because it sets the sprite size that the bonus text is placed by.
  TileData::OnInit(pos, size, _noteData, _note_index, _lane);
  if (fill) fill->size = {size.x, kEmptyBarHeight};
  if (tail) tail->size = {kTailWidth, TailHeight(size.y)};
  if (anchor) anchor->SetActive(true);
  isTileUpped = false;
  if (scoreTM) {
    SetScoreText({});
    auto& t = scoreTM->transform();
    t.localPosition = {t.localPosition.x, (sprite ? sprite->size.y : size.y) + kScoreTextLift,
                       t.localPosition.z};
  }
}

float TileLong::TailHeight(float tileHeight) const {
  return tileHeight - touchVision - kTailTopGap;
}

void TileLong::OnTileTap(engine::Vector3 eventData) {
  posTaped = eventData;
  // Sized before the base raises OnTileTapped, so listeners find the bar already drawn up to the
  // finger.
  GrowBar();
  TileData::OnTileTap(eventData);
}

void TileLong::Update() {
  if (!isTapped || isFinish || isTileUpped) return;
  // Tests the size left by the previous growth, so the finish comes one update after the bar
  // reaches the top.
  if (fill && sprite && fill->size.y >= sprite->size.y)
    OnTileFinish();
  else
    GrowBar();
}

// The touch point stays put on the screen while the camera rises, so the bar climbs the tile at the
// camera's speed.
void TileLong::GrowBar() {
  if (!fill || !cameraTarget) return;
  const engine::Vector3 world = cameraTarget->ScreenToWorldPoint(posTaped);
  const engine::Vector3 local = transform().InverseTransformPoint(world);
  // With touchVision at 2, a finger 1.5 above the tile's bottom makes the bar 3.5 high.
  fill->size = {fill->size.x, local.y + touchVision};
}

void TileLong::OnTileUp() {
  if (isTapped && !isTileUpped && !isFinish) isTileUpped = true;
}

void TileLong::OnTileFinish() {
  if (tail) tail->size = {0.0f, 0.0f};
  if (fill) fill->size = {0.0f, 0.0f};
  TileData::OnTileFinish();
  const float height = sprite ? sprite->size.y : tileSize.y;
  if (scoreTM) {
    auto& t = scoreTM->transform();
    t.localPosition = {t.localPosition.x, height, t.localPosition.z};
    SetScoreText(fmt::format("+{}", HoldBonus(height)));
  }
  if (anchor) anchor->SetActive(false);
}

// Any size will do: a further one is made off the main thread while this one stands in.
void TileLong::PrepareLooks() const {
  if (fill && fill->sprite)
    engine::RenderSystem::PreparePicture(*fill, *fill->sprite, {fill->size.x, touchVision});
  // Two tiles are 9.6 high, so this line is 9.6 - 2 - 2.4 = 5.2 long.
  if (tail && tail->sprite)
    engine::RenderSystem::PreparePicture(*tail, *tail->sprite, {kTailWidth, TailHeight(2.0f * kTileHeight)});
}

void TileLong::SetScoreText(std::string text) {
  scoreTM->SetText(std::move(text));
}

}  // namespace game
