#include "songs/mysongs/MySongIds.h"

namespace game {

std::int32_t MySongIds::FromContent(std::span<const std::uint8_t> bytes) {
  // FNV-1a, 64 bits: a fixed, documented hash, so an id never changes between builds.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return kFirst + static_cast<std::int32_t>(hash % static_cast<std::uint64_t>(kCount));
}

}  // namespace game
