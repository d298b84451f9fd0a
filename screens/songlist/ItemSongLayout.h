#pragma once
// The song cell's template: a card with the row number, the cover, the title and artist marquees,
// the tag badge and the star-or-crown row, the favourite heart, and on the right the "Play" button,
// or the price with its lock badge; a "free_revive" row shows a free-revive offer instead.
// The cell is named after the song it shows ("Song49"), its buttons for scripted clicks:
// "Song49/Card/Unlock/Play", "Song93/Card/Lock/Buy", "FreeRevive/Revive/Get".
namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemSongGUI;

class ItemSongLayout {
 public:
  static constexpr float kMarqueeSpeed = 80.0f;  // canvas units per second: about 1.5 s per word

  static ItemSongGUI* Build(engine::Transform* parent);
};

}  // namespace game
