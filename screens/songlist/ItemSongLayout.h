#pragma once
// The song cell's template: a card with the row number, the cover, the title and artist marquees,
// the tag badge and the star-or-crown row, the favourite heart, the song's leaderboard button, and on
// the right the "Play" button, or the price with its lock badge; a "free_revive" row shows a
// free-revive offer instead.
// The cell is named after the song it shows ("Song49"), its buttons for scripted clicks:
// "Song49/Card/Unlock/Play", "Song49/Card/Leaderboard", "Song93/Card/Lock/Buy", "FreeRevive/Revive/Get".
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/FontLibrary.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemSongGUI;
class ScrollText;

class ItemSongLayout {
 public:
  static constexpr float kMarqueeSpeed = 80.0f;  // canvas units per second: about 1.5 s per word

  static ItemSongGUI* Build(engine::Transform* parent);
  // An area `width` wide with two copies of the text that the marquee runs, fading out at both
  // ends; it reaches a little beyond the text column on each side, so a title at rest is not faded.
  static ScrollText* Marquee(const std::string& name, engine::Transform* parent, engine::Vector2 topLeft,
                             float width, float fontSize, engine::Color color, engine::FontStyle style);
};

}  // namespace game
