#pragma once
// The delete button of a song cell, shown on the player's own songs only: it asks through the
// shared confirm popup, then the song's files, its entry in "My songs" and its best are removed.
#include <cstdint>
#include <string>

#include "data/records/SongDataModel.h"
#include "platform/core/Component.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class MySongDeleteButton : public engine::Component {
 public:
  // A small button at the top right of a cell's card.
  static MySongDeleteButton* Build(engine::Transform* card);

  // Shown for an own song, hidden for any other.
  void Show(const SongDataModel& song);
  void AskToDelete();

 private:
  std::int32_t id_ = 0;
  std::string title_;
};

}  // namespace game
