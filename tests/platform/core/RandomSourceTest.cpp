#include <gtest/gtest.h>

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
      out.push_back(static_cast<float>(lane) + value);
    }
    return out;
  };
  RandomSource::Seed(42);
  const std::vector<float> first = draw();
  RandomSource::Seed(42);
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(RandomSource::Range(5, 5), 5);
  EXPECT_EQ(RandomSource::Range(-3, -2), -3);
}

}  // namespace
