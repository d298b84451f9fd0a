#pragma once
// The engine's random numbers: one seedable generator (std::mt19937), so a run started with
// --seed N draws the same numbers every time. Main thread only.
#include <cstdint>

namespace engine {

class RandomSource {
 public:
  static void Seed(std::uint32_t seed);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float in [0, 1).
  static float Value();
};

}  // namespace engine
