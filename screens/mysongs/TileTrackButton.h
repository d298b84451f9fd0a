#pragma once
// The "Tracks" button of a song cell, shown on the player's own songs only: it opens the tile track
// popup for the cell's song.
#include <optional>

#include "data/records/SongDataModel.h"
#include "platform/core/Component.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class TileTrackButton : public engine::Component {
 public:
  // A small button at the top of a cell's card, left of the delete button.
  static TileTrackButton* Build(engine::Transform* card);

  // Shown for an own song, hidden for any other.
  void Show(const SongDataModel& song);
  void Open() const;

 private:
  std::optional<SongDataModel> song_;
};

}  // namespace game
