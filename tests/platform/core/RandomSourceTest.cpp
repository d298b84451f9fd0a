/*
 * Checks that the shared random source repeats its draws from a seed or a saved state and keeps to
 * its ranges. Its generator is static, so each test seeds it first and does not depend on what ran
 * before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/RandomSource.h"

using engine::RandomSource;

namespace {

TEST(RandomSourceTest, SameSeedSameDrawsWithinTheirRanges) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 200; ++i) {
      const int lane = RandomSource::Range(0, 4);
      const float value = RandomSource::Value();
      EXPECT_GE(lane, 0);
      EXPECT_LT(lane, 4);
      EXPECT_GE(value, 0.0f);
      EXPECT_LT(value, 1.0f);
      // Lane and value are packed into one number, so lane 2 with 0.25 is stored as 2.25.
      out.push_back(static_cast<float>(lane) + value);
    }
    return out;
  };
  RandomSource::Seed(42);
  const std::vector<float> first = draw();
  RandomSource::Seed(42);
  EXPECT_EQ(draw(), first);
  // The upper end is exclusive. An empty range gives its lower end, and the range from -3 to -2
  // holds just -3.
  EXPECT_EQ(RandomSource::Range(5, 5), 5);
  EXPECT_EQ(RandomSource::Range(-3, -2), -3);
}

}  // namespace

namespace {

TEST(RandomSourceTest, RestoredStateDrawsTheSameNumbersAgain) {
  RandomSource::Seed(7);
  for (int i = 0; i < 1000; ++i) RandomSource::Range(0, 4);  // a state mid-way through its words
  const std::vector<std::uint32_t> state = RandomSource::State();
  ASSERT_EQ(state.size(), 625u);
  std::vector<int> first;
  // 700 draws are more than the 624 words that precede the position, so the comparison reaches
  // beyond one pass over the state.
  for (int i = 0; i < 700; ++i) first.push_back(RandomSource::Range(0, 1000));
  ASSERT_TRUE(RandomSource::Restore(state));
  std::vector<int> again;
  for (int i = 0; i < 700; ++i) again.push_back(RandomSource::Range(0, 1000));
  EXPECT_EQ(again, first);
}

TEST(RandomSourceTest, ADamagedStateChangesNothing) {
  RandomSource::Seed(9);
  const std::vector<std::uint32_t> before = RandomSource::State();
  std::vector<std::uint32_t> wrongPosition = before;
  wrongPosition.back() = 10000;
  // In turn: no words, one word too few, and a position beyond the words.
  for (const std::vector<std::uint32_t>& bad :
       {std::vector<std::uint32_t>{}, std::vector<std::uint32_t>(624, 1u), wrongPosition})
    EXPECT_FALSE(RandomSource::Restore(bad));
  EXPECT_EQ(RandomSource::State(), before);
}

}  // namespace
