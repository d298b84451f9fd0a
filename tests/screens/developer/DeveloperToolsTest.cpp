// The developer tools' two small rules: the run of seven quick taps that opens the panel, and the
// log viewer's history (2,000 lines, filters by level and by text, "copy all").
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/LogRing.h"
#include "screens/developer/LogHistory.h"
#include "screens/developer/TapBurst.h"

namespace game {
namespace {

using engine::LogLevel;

// Feeds tap times in seconds to a new TapBurst per case and compares the answer after each tap.
TEST(TapBurst, SevenTapsWithinTwoSeconds) {
  struct Case {
    const char* name;
    std::vector<double> taps;
    std::vector<bool> completes;  // after each tap
  };
  // The limit itself still counts: a span of 2.0 completes, 2.01 doesn't. In the fourth case the
  // seventh tap comes 3.5 s after the first and fails; the eighth, at 3.6, is 0.6 s after the
  // second and completes.
  const Case cases[] = {
      {"seven quick taps", {0, .1, .2, .3, .4, .5, .6}, {0, 0, 0, 0, 0, 0, 1}},
      {"exactly two seconds", {0, .4, .8, 1.2, 1.6, 1.8, 2.0}, {0, 0, 0, 0, 0, 0, 1}},
      {"too slow", {0, .4, .8, 1.2, 1.6, 1.8, 2.01}, {0, 0, 0, 0, 0, 0, 0}},
      {"a slow first tap is dropped", {0, 3, 3.1, 3.2, 3.3, 3.4, 3.5, 3.6}, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"the eighth tap starts a new run", {0, .1, .2, .3, .4, .5, .6, .7}, {0, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    TapBurst burst(7, 2.0);
    for (std::size_t i = 0; i < c.taps.size(); ++i)
      EXPECT_EQ(burst.Tap(c.taps[i]), c.completes[i]) << c.name << " tap " << i;
  }
}

TEST(LogHistory, KeepsTheLast2000LinesAndFiltersByLevelAndText) {
  auto ring = std::make_unique<engine::LogRing>();
  LogHistory history(*ring);
  for (int i = 0; i < 2005; ++i)
    ring->Push(i % 2 ? LogLevel::Warning : LogLevel::Debug, "line " + std::to_string(i));
  EXPECT_TRUE(history.Drain());
  EXPECT_FALSE(history.Drain());
  ASSERT_EQ(history.Lines().size(), LogHistory::kLines);
  EXPECT_EQ(history.Lines().front().text, "line 5");

  ring->Push(LogLevel::Error, "Catalogue REFUSED");
  history.Drain();
  struct Case {
    LogLevel minimum;
    std::string text;
    std::size_t count;
  };
  const Case cases[] = {{LogLevel::Debug, "", 2000},      {LogLevel::Warning, "", 1000},
                        {LogLevel::Error, "", 1},         {LogLevel::Debug, "refused", 1},
                        {LogLevel::Debug, "line 200", 6},  // 200, 2000-2004
                        {LogLevel::Error, "line", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(history.Matching({c.minimum, c.text}).size(), c.count) << static_cast<int>(c.minimum) << c.text;

  const std::string all = history.AllText();
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // oldest kept line comes first.
  EXPECT_EQ(all.rfind("[debug] line 6\n", 0), 0u);
  EXPECT_NE(all.find("\n[error] Catalogue REFUSED\n"), std::string::npos);
}

}  // namespace
}  // namespace game
