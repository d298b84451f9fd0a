#pragma once
// Now and then puts the one bonus tile (a diamond) beside a single tile, in the mirror lane of its
// row: never among the first 9 tiles of a lap, at least 50 offered tiles apart, and then with the
// chance `percent` per offered tile. Counts and shows the diamonds collected in the run.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GamePlayCtrl;
class TileBonus;
class TileData;
class TilePool;

class BonusController : public engine::Component {
 public:
  static constexpr float kCounterGrowTime = 0.25f;  // seconds

  TilePool* tilePool = nullptr;
  GamePlayCtrl* gamePlayCtrl = nullptr;
  engine::Transform* tilePoolParent = nullptr;  // parent of the bonus tile on the playfield
  engine::Transform* camParent = nullptr;       // moves with the camera: parent while collecting
  engine::GameObject* collectDiamondGroup = nullptr;
  engine::Text* collectDiamondText = nullptr;
  TileBonus* tileBonus = nullptr;
  // Chance per eligible tile, 0 to 1: the remote configuration's bonusDiamondPercent, read at Start.
  float percent = 0.0f;
  int startBonusIndex = 10;
  int distanceBonusIndex = 50;
  int bonusCount = 0;  // tiles offered since the last bonus tile, across laps

  // Offered every single tile placed, with its note index + 1 and its lane.
  void CheckBonusTile(TileData* tile, int noteIndex, int currentLane);
  bool IsActiveTileBonus() const;
  void RemoveBonusTile();
  void OnDiamondCollect(TileBonus* tile);

  void Start() override;
  void Update() override;

 private:
  void Hide();
  // Subscribed once per bonus tile, not per appearance: subscribing allocates, and a bonus tile
  // appears during play.
  void ListenToCollect();
  engine::Subscription collect_;
  const TileBonus* listenedTile_ = nullptr;
  bool collectable_ = false;  // shown and not yet collected
  engine::Tween counterTween_;
};

}  // namespace game
