#pragma once
// Fixed numbers of the game loop.

namespace game {

struct GamePlayConfig {
  // Lanes of the playfield, left to right.
  static constexpr int kLaneCount = 4;
  // Seconds of lead-in added to every tile's time, so the first notes start above the screen.
  static constexpr float GAME_DELAY = 2.0f;
  // Most tiles on the playfield at once.
  static constexpr int MAX_POOL_NOTES = 15;
  // World units: a tap is perfect while the middle of the tile's first tile height is this close to
  // the music line (half a tile).
  static constexpr float LIMIT_PERFECT = 2.4f;
};

}  // namespace game
