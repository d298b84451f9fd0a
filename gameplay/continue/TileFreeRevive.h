#pragma once
// The free-revive ring drawn over a missed tile while a free revive is on offer: it empties over
// 5 seconds (a touch anywhere takes a second off), and tapping the missed tile uses one free revive.
// When it runs out it raises OnCancelRevive and the continue screen takes over.
#include "gameplay/FreeReviveOverlay.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class TileData;

class TileFreeRevive : public FreeReviveOverlay {
 public:
  static constexpr float kTileHeight = 4.8f;  // one tile, world units
  static constexpr float kHeartSize = 0.25f;  // the heart's scale whatever the ring's

  static engine::Event<> OnCancelRevive;

  engine::SpriteRenderer* spriteRenderer = nullptr;  // the ring; its material's "_Arc2" is the emptied arc
  engine::Transform* heart = nullptr;
  float fill = -1.0f;  // the arc last written
  engine::Vector2 posTile;
  engine::Vector2 scaleTile;
  float timeToFill = 5.0f;
  float timer = 0.0f;
  bool isCountdown = false;
  bool isFinished = false;

  // Shows the ring over the tile's first tile height and starts counting down.
  void UpdateTile(TileData* tileData) override;
  void OnTileTapped(TileData* tile);

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Hide();
  engine::Subscription tapped_;
  int heldPointers_ = 0;  // pointers held at the last frame, to see a touch begin
};

}  // namespace game
