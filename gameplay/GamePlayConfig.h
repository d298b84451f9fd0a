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
  // The playfield is at most as wide as a phone held upright (9:16) and centred in a wider window:
  // lanes as wide as a monitor's would put the tiles of one row a hand's span apart. The UI column
  // has the same shape (engine::Canvas), so the score and stars stay over the lanes.
  static constexpr float kMaxPlayfieldAspect = 9.0f / 16.0f;
};

}  // namespace game
