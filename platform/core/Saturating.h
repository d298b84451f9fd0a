#pragma once
// Counter arithmetic that stops at the type's end instead of overflowing (signed overflow is
// undefined behaviour): a counter read as 2147483647 stays there after one more start.
#include <concepts>
#include <limits>

namespace engine {

template <std::integral Int>
constexpr Int SaturatingAdd(Int a, Int b) {
  Int sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

}  // namespace engine
