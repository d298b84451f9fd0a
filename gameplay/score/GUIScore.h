#pragma once
// Scores the run and shows it. Every accepted tap of a tile (not the start tile, not a bonus tile)
// counts one tile and earns 1 point; a perfect tap (the middle of the tile's first tile height within
// half a tile of the music line) extends the perfect streak and adds the streak bonus; a long tile
// held to its end adds its hold bonus; a miss ends the streak.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace engine {
class Text;
}

namespace game {

class GamePlayCtrl;
class HitErrorBar;
class PerfectGroup;
class TileData;

class GUIScore : public engine::Component {
 public:
  static constexpr float kPunchTime = 0.15f;

  engine::Text* scoreTM = nullptr;
  PerfectGroup* perfectGroup = nullptr;
  GamePlayCtrl* gamePlayCtrl = nullptr;
  HitErrorBar* hitErrorBar = nullptr;  // absent while the bar is switched off
  // Streak thresholds and the bonus for each (index 0 is never used); empty without a remote
  // configuration record, so perfect taps then earn no bonus.
  std::vector<int> listCombo;
  std::vector<int> listScore;

  // Whether a tap on a tile whose bottom edge is at tileY is perfect with the music line at lineY.
  static bool IsPerfect(float tileY, float lineY);

  void OnTileTapped(TileData* tile);
  void OnTileFinished(TileData* tile);
  void OnGameMissTile();
  // The bonus of the highest streak threshold reached.
  int GetPerfectScore() const;
  void UpdateScore();
  // Takes the perfect-bonus table from the remote configuration record when one exists.
  void GetConditionPerfectScore();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Subscription tapped_, finished_, missed_;
  engine::Tween punch_;
};

}  // namespace game
