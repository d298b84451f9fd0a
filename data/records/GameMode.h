/*
 * The two kinds of run, with fixed 32-bit values; run reports write the number, not the name.
 */
#pragma once
#include <cstdint>

namespace game {

enum class GameMode : std::int32_t { Normal = 0, Challenge = 1 };

}  // namespace game
