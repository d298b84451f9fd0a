#pragma once
// The base of every tile: a touchable sprite on the playfield standing for one note group.
// Its position is the middle of its bottom edge; it covers y to y + its sprite's height.
//
// Touch rules (shared by every kind):
//   press  ignored when already tapped or when the installed hit test refuses it; otherwise a tap at
//          the press point, and the slide count goes back to 0
//   enter  (a finger sliding onto it) the same, but also refused once currentEnterCheck exceeds
//          maxEnterCheck; taps at the point where that touch began, and counts one slide
//   up     OnTileUp
// So after a direct press, sliding taps at most three further tiles until the next accepted press.
#include <functional>

#include "gameplay/tiles/Haptic.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"

namespace engine {
class Camera;
class Collider2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

struct NoteGroup;

class TileData : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerEnterHandler {
 public:
  // Raised on every accepted tap of any tile.
  static engine::Event<TileData*> OnTileTapped;
  // Raised when a tile is finished: a short tile at once, a long tile when fully held.
  static engine::Event<TileData*> OnTileFinished;
  // Raised when the start tile is released.
  static engine::Event<> OnTileStartUp;
  static constexpr HapticKind hapticConfig = HapticKind::MediumImpact;
  static constexpr int maxEnterCheck = 2;
  // Tiles tapped by sliding since the last accepted direct press.
  static int currentEnterCheck;

  engine::SpriteRenderer* sprite = nullptr;  // the body; its drawn size is the tile's size
  engine::SpriteRenderer* icon = nullptr;    // optional decoration following the body's colour
  const NoteGroup* noteData = nullptr;       // the tile's group; null for the start tile
  int note_index = 0;
  int lane = 0;
  bool isTapped = false;
  bool isFinish = false;
  engine::Camera* cameraTarget = nullptr;  // the playfield camera
  TileData* tileDual = nullptr;            // the other tile of a two-tile row
  std::function<bool(TileData*)> CanHit;   // hit test; absent: every tap is accepted
  engine::Vector2 tileSize;
  engine::Collider2D* collider = nullptr;  // the touch area, kept on the sprite's area

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;

  // Places and resets the tile: world position, drawn size, flags, group, index and lane.
  virtual void OnInit(engine::Vector3 pos, engine::Vector2 size, const NoteGroup* _noteData, int _note_index,
                      int _lane);
  // The tile is tapped; eventData is the screen position of the touch (x, y, 0).
  virtual void OnTileTap(engine::Vector3 eventData);
  // The finger left the tile after the tap.
  virtual void OnTileUp();
  // The tile is done: dimmed to 20 %, OnTileFinished raised.
  virtual void OnTileFinish();

  // Sprite fully opaque; the icon takes the sprite's colour, fully opaque.
  void ResetStateTile();
  // y of the tile's top: position y + sprite height.
  float GetTopTile() const;
  // One haptic pulse of hapticConfig, when haptics are switched on.
  static void DoHaptic();

  // A copy of this tile as a template: the same kind and look, under `parent`, inactive state reset.
  TileData* Instantiate(engine::Transform* parent) const;
  // Builds a fresh copy; set by the theme that made this tile as a template.
  std::function<TileData*(engine::Transform*)> prefab;

 protected:
  // Sets the sprite's colour alpha and lets the icon follow.
  void SetOpacity(float alpha);
};

}  // namespace game
