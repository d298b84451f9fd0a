#pragma once
// The "My songs" tab's list: the player's own songs, listed again whenever one is imported or deleted,
// and a hint while there are none. (An import's progress shows over every screen: ImportStatus.)
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class SonglistScrollView;

class MySongsList : public engine::Component {
 public:
  SonglistScrollView* list = nullptr;
  engine::Text* hint = nullptr;  // shown while the list is empty

  // Adds the hint to the list's object.
  static MySongsList* Attach(SonglistScrollView* list);

  void Reload();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription changed_;
};

}  // namespace game
