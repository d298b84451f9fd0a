#pragma once
// The pause button over the lanes and the pause card (its own canvas above the continue screen and
// the loading panel, so a run can be left from either): a shade that takes every touch, a card with
// Resume, Restart and Home, and the big count-in digits.
namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class GamePlayCtrl;
class PauseMenu;

struct PauseLayout {
  static constexpr int kSortingOrder = 60;

  // hud: the rectangle over the lanes the button sits in (its top-left corner).
  static PauseMenu* Build(GamePlayCtrl* ctrl, engine::RectTransform* hud);
};

}  // namespace game
