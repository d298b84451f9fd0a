/*
 * Turns a game state into its English name; a value outside the enum falls through the switch to
 * "Unknown".
 */
#include "gameplay/GameState.h"

namespace game {

const char* ToString(GameState state) {
  switch (state) {
    case GameState::Init:
      return "Init";
    case GameState::Ready:
      return "Ready";
    case GameState::Playing:
      return "Playing";
    case GameState::Pause:
      return "Pause";
    case GameState::End:
      return "End";
  }
  return "Unknown";
}

}  // namespace game
