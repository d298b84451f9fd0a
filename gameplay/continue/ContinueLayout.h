#pragma once
// The continue screen's template in the play scene: a dimmed background that takes a second off
// per touch, a card with the countdown ring, the diamond price and the watch-an-ad button, and the
// skip button below it; plus the free-revive ring that the controller puts over a missed tile.
// Objects are named for scripted clicks: "ContinueCanvas/Background", ".../Card/Diamond",
// ".../WatchAd", ".../Skip".
namespace game {

class GamePlayCtrl;
class GUIContinue;

class ContinueLayout {
 public:
  // Above the play scene's canvas (10), below its loading panel (50).
  static constexpr int kSortingOrder = 40;
  static constexpr int kRingSortingOrder = 30;

  // Builds both into the active scene and hands the ring to the controller.
  static GUIContinue* Build(GamePlayCtrl* ctrl);
};

}  // namespace game
