#include "platform/core/RandomSource.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}

}  // namespace

void RandomSource::Seed(std::uint32_t seed) {
  Generator().seed(seed);
}

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Scaling a 32-bit draw by the span: the same on every standard library, unlike the distributions.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>((Generator()() * span) >> 32));
}

float RandomSource::Value() {
  // 24 bits: every value is exact in a float and below 1.
  return static_cast<float>(Generator()() >> 8) / static_cast<float>(1u << 24);
}

}  // namespace engine
