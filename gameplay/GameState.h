#pragma once
// The play scene's states. The controller never enters End: the session services close a run.
#include <cstdint>

namespace game {

enum class GameState : std::int32_t { Init = 0, Ready = 1, Playing = 2, Pause = 3, End = 4 };

const char* ToString(GameState state);

}  // namespace game
