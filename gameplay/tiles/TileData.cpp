/*
 * Turns pointer events into the tap, release and finish steps of a tile and announces taps and
 * finishes through static events shared by all tiles. Subclasses override the OnTile hooks, which
 * the pointer handlers reach through virtual calls. A tile that is used again must go through
 * OnInit first, because it clears the tapped flag that makes the handlers refuse a press or a
 * slide.
 */
#include "gameplay/tiles/TileData.h"

#include "gameplay/tiles/Haptic.h"
#include "platform/core/GameObject.h"
#include "platform/input/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

engine::Event<TileData*> TileData::OnTileTapped;
engine::Event<TileData*> TileData::OnTileFinished;
engine::Event<> TileData::OnTileStartUp;
int TileData::currentEnterCheck = 0;

namespace {
constexpr float kFinishedOpacity = 0.2f;
}

void TileData::OnPointerDown(engine::PointerEventData& eventData) {
  if (isTapped || (CanHit && !CanHit(this))) return;
  OnTileTap({eventData.position.x, eventData.position.y, 0.0f});
  currentEnterCheck = 0;
}

void TileData::OnPointerUp(engine::PointerEventData&) {
  OnTileUp();
}

void TileData::OnPointerEnter(engine::PointerEventData& eventData) {
  if (isTapped || (CanHit && !CanHit(this)) || currentEnterCheck > maxEnterCheck) return;
  OnTileTap({eventData.pressPosition.x, eventData.pressPosition.y, 0.0f});
  currentEnterCheck += 1;
}

void TileData::OnInit(engine::Vector3 pos, engine::Vector2 size, const NoteGroup* _noteData, int _note_index,
                      int _lane) {
  transform().SetPosition(pos);
  tileSize = size;
  if (sprite) sprite->size = size;
  if (collider) {
    // The body's pivot is the middle of its bottom edge; the box is centred on the body.
    collider->size = size;
    // Half the height lifts the box off the bottom pivot: a tile 4.8 high gets an offset of 2.4.
    collider->offset = {0.0f, size.y * 0.5f};
  }
  isTapped = false;
  isFinish = false;
  note_index = _note_index;
  noteData = _noteData;
  lane = _lane;
  ResetStateTile();
}

void TileData::OnTileTap(engine::Vector3) {
  // The flag is set before the event, so listeners already see the tile as tapped.
  isTapped = true;
  OnTileTapped.Invoke(this);
  DoHaptic();
}

void TileData::OnTileUp() {}

void TileData::OnTileFinish() {
  // Listeners run before the dimming and before isFinish is set.
  OnTileFinished.Invoke(this);
  SetOpacity(kFinishedOpacity);
  isFinish = true;
}

void TileData::ResetStateTile() {
  SetOpacity(1.0f);
}

void TileData::SetOpacity(float alpha) {
  if (!sprite) return;
  sprite->color = sprite->color.WithAlpha(alpha);
  if (icon) icon->color = sprite->color;
}

float TileData::GetTopTile() const {
  return transform().position().y + (sprite ? sprite->size.y : 0.0f);
}

void TileData::DoHaptic() {
  if (Haptic::IsEnable()) Haptic::Pulse(hapticConfig);
}

TileData* TileData::Instantiate(engine::Transform* parent) const {
  return prefab ? prefab(parent) : nullptr;
}

}  // namespace game
