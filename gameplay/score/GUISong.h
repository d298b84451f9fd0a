#pragma once
// The panel shown before the start: the song's name and the player's best; it hides itself when the
// start tile is released.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GUISong : public engine::Component {
 public:
  engine::Text* songNameUI = nullptr;
  engine::Text* highScoreUI = nullptr;
  engine::GameObject* bg = nullptr;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription startUp_;
};

}  // namespace game
