#pragma once
// Switches of the developer tools that the game reads (--autoplay sets autoPlay).

namespace game {

struct DevSwitches {
  // Tiles tap themselves as they reach the music line.
  static inline bool autoPlay = false;
};

}  // namespace game
