/*
 * Checks the small helpers for integer addition that stops at the limits, for dates as text and
 * for byte counts as text. The additions are mostly static_asserts, so a wrong result there stops
 * the build instead of failing a run. The date functions work in local time, so their tests share
 * a fixture that switches the process to UTC and back. One date test goes through a table of
 * accepted and refused texts, the other formats parsed times and expects the same text again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/core/ByteSize.h"
#include "platform/core/DateText.h"
#include "platform/core/Saturating.h"

using namespace engine;

namespace {

TEST(SaturatingTest, AddStopsAtTheEndsOfTheType) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
  static_assert(SaturatingAdd(kMax, 1) == kMax);
  static_assert(SaturatingAdd(kMax - 1, 1) == kMax);
  static_assert(SaturatingAdd(kMin, -1) == kMin);
  // Operands of opposite sign cannot overflow, so the plain sum must come out unclamped.
  static_assert(SaturatingAdd(kMax, kMin) == -1);
  static_assert(SaturatingAdd(kMax64, std::int64_t{500}) == kMax64);
  // Plain unsigned addition would wrap round to 1 here.
  static_assert(SaturatingAdd(std::uint32_t{4294967295u}, std::uint32_t{2}) == 4294967295u);
  EXPECT_EQ(SaturatingAdd(2, 3), 5);
}

class DateTextTest : public ::testing::Test {
 protected:
  // Local time is the machine's; the table is written for UTC.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied because the setenv call below may invalidate the pointer that getenv returned.
    saved_ = tz ? tz : "";
    // An empty TZ and a missing one are different settings, so the text alone could not tell
    // TearDown which to restore.
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (hadTz_)
      ::setenv("TZ", saved_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string saved_;
  bool hadTz_ = false;
};

TEST_F(DateTextTest, ReadsOnlyRealDatesOfTheYears1970To9999) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;  // since 1970-01-01 00:00:00 UTC
  };
  // For 2026-12-24 20:15:00 the count is 20,811 days of 86,400 seconds plus 72,900 seconds. 29
  // February passes in 2024, a leap year, and fails in 2026. The later rows break the fixed
  // layout: a one-digit month, a T between the parts, a trailing blank, a sign in the year.
  const Case cases[] = {
      {"1970-01-01 00:00:00", 0},
      {"2026-12-24 20:15:00", 1798143300},
      {"2024-02-29 12:00:00", 1709208000},
      {"9999-12-31 23:59:59", 253402300799},
      {"1969-12-31 23:59:59", std::nullopt},
      {"0001-01-01 00:00:00", std::nullopt},
      {"2026-02-29 00:00:00", std::nullopt},
      {"2026-13-01 00:00:00", std::nullopt},
      {"2026-00-10 00:00:00", std::nullopt},
      {"2026-01-00 00:00:00", std::nullopt},
      {"2026-01-01 24:00:00", std::nullopt},
      {"2026-01-01 23:60:00", std::nullopt},
      {"2026-01-01 23:59:60", std::nullopt},
      {"2026-1-01 00:00:00", std::nullopt},
      {"2026-01-01T00:00:00", std::nullopt},
      {"2026-01-01 00:00:00 ", std::nullopt},
      {"+026-01-01 00:00:00", std::nullopt},
      {"not a date", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseLocalDateTime(c.text);
    // Must be an ASSERT: the lines below read `c.seconds` on the strength of `parsed` alone.
    ASSERT_EQ(parsed.has_value(), c.seconds.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->time_since_epoch().count(), *c.seconds);
    }
  }
}

TEST_F(DateTextTest, WritesWhatItReads) {
  for (const char* text : {"1970-01-01 00:00:00", "2026-12-24 20:15:00", "9999-12-31 23:59:59"}) {
    const auto parsed = ParseLocalDateTime(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(FormatLocalDateTime(*parsed), text);
  }
}

TEST(ByteSizeTest, NamesLimitsInWholeUnits) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  // 1536 is 1.5 times 1024, which shows that a fraction is written when there is one, while exact
  // multiples stay whole. One byte takes the singular.
  for (const Case& c : {Case{0, "0 bytes"}, Case{1, "1 byte"}, Case{1023, "1023 bytes"}, Case{1024, "1 KiB"},
                        Case{1536, "1.5 KiB"}, Case{16ull << 20, "16 MiB"}, Case{4ull << 30, "4 GiB"}})
    EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
}

}  // namespace
