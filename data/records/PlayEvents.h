#pragma once
// The play scene's notifications that services below it listen to: the sound effects player plays
// its miss sound on a miss. The play scene raises this event as GamePlayCtrl::OnGameMissTile.
#include "platform/core/Event.h"

namespace game {

struct PlayEvents {
  static inline engine::Event<> OnGameMissTile;
};

}  // namespace game
