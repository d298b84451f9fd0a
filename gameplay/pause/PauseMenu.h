#pragma once
// Pausing a run by the player's choice: the pause button, the back key and the window losing focus
// stop the tiles and the backing track and show the pause card (Resume, Restart, Home). Resume
// counts 3-2-1 before the tiles move again, so the player's hand is back over the lanes first.
// While paused the controller is in Pause, which takes no tap and judges no tile: pausing never
// costs a miss. A run stopped by a miss (the continue screen) is not the player's pause and is
// left alone.
#include "gameplay/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GamePlayCtrl;

class PauseMenu : public engine::Component {
 public:
  static constexpr int kCountIn = 3;                // 3, 2, 1
  static constexpr float kCountStepSeconds = 0.6f;  // 1.8 s in all: long enough to find the lanes

  GamePlayCtrl* gamePlayCtrl = nullptr;
  engine::Ref<engine::GameObject> card;    // the shade and the card with its three buttons
  engine::Ref<engine::GameObject> button;  // the pause button over the lanes
  engine::Ref<engine::Text> countText;     // the count-in, shown over the lanes

  // Stops the run and shows the card; false when there is no run of the player's to stop (the
  // continue screen, a finished run) or it is already paused.
  bool Pause();
  // Hides the card and counts in; the run goes on from where it stood.
  void Resume();
  void Restart();
  void Home();
  // The back key: pauses a running game, resumes a paused one.
  void OnBack();

  bool isPaused() const { return paused_; }
  bool isCountingIn() const { return countIn_.Running(); }

  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine CountIn();

  bool paused_ = false;
  GameState stateBefore_ = GameState::Init;
  engine::RoutineHandle countIn_;
};

}  // namespace game
