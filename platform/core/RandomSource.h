#pragma once
// The engine's random numbers: one seedable generator (std::mt19937), so a run started with
// --seed N draws the same numbers every time. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class RandomSource {
 public:
  static void Seed(std::uint32_t seed);
  // The generator's whole state (625 words), to draw the same numbers again from this point.
  static std::vector<std::uint32_t> State();
  // False, and nothing changed, when `state` is not one State gave.
  static bool Restore(const std::vector<std::uint32_t>& state);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float in [0, 1).
  static float Value();
};

}  // namespace engine
