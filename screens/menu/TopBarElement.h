#pragma once
// One counter of the top bar (level, diamonds, tiles, free revives), kept up to date with every
// change of the player's data while it is enabled.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class UserDataModel;

class TopBarElement : public engine::Component {
 public:
  enum class ElementType { Level = 0, Diamond = 1, Tile = 2, Life = 3, FreeRevive = 4 };

  ElementType eType = ElementType::Diamond;
  engine::Text* typeValueText = nullptr;

  // The text a counter of that type shows for the record.
  static std::string TextFor(ElementType type, const UserDataModel& record);
  virtual void OnGameProfileChange();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription profile_;
};

}  // namespace game
