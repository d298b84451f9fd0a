#pragma once
// Shown in the lane of a tap on an empty lane: flashes, then stays at half opacity where it was shown.
// It is only a marker: it takes no touches (a tap on it would count as a tile tap).
#include "gameplay/tiles/TileData.h"

namespace game {

class TileWrong : public TileData {
 public:
  static constexpr float kShownOpacity = 0.5f;
  static constexpr float kFlashTime = 0.3f;  // seconds of the flash from full to half opacity

  void OnInit(engine::Vector3 pos, engine::Vector2 size, const NoteGroup* _noteData, int _note_index,
              int _lane) override;

 private:
  engine::Routine Flash();
};

}  // namespace game
