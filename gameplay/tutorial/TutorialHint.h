#pragma once
// The first game explains itself, once: a short hint over the start tile until it is released, then
// a word on the first tile until it is tapped (or missed). Later games show neither.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class GamePlayCtrl;
class TileData;

class TutorialHint : public engine::Component {
 public:
  GamePlayCtrl* gamePlayCtrl = nullptr;
  engine::Ref<engine::GameObject> hint;  // over the start tile
  engine::Ref<engine::RectTransform>
      firstWord;  // follows the first tile, anchored at the canvas's lower left

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnStartUp();
  void OnTapped(TileData* tile);
  void Done();
  engine::Subscription startUp_, tapped_, missed_;
  bool following_ = false;
};

}  // namespace game
