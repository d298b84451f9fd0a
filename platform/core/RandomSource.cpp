#include "platform/core/RandomSource.h"

#include <random>
#include <sstream>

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

std::vector<std::uint32_t> RandomSource::State() {
  // The generator's own text form is the only portable view of its state: 624 words and a position.
  std::ostringstream text;
  text << Generator();
  std::istringstream words(text.str());
  std::vector<std::uint32_t> state;
  for (std::uint32_t w = 0; words >> w;) state.push_back(w);
  return state;
}

bool RandomSource::Restore(const std::vector<std::uint32_t>& state) {
  if (state.size() != std::mt19937::state_size + 1 || state.back() > std::mt19937::state_size) return false;
  std::ostringstream text;
  for (std::uint32_t w : state) text << w << ' ';
  std::istringstream in(text.str());
  std::mt19937 restored;
  if (!(in >> restored)) return false;
  Generator() = restored;
  return true;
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
