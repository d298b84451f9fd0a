/*
 * Checks when a cached board text is served again and when it is built anew. Each case asks twice
 * for one key, moving a hand-held clock and the write count in between, and reads from the text
 * which build it came from. A second test fills the cache with many keys and checks that none gets
 * another's text.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "server/service/BoardCache.h"

namespace {

struct Case {
  const char* what;
  std::int64_t max_age_ms, later_ms;
  std::uint64_t writes_since;
  bool rebuilt;
};

class BoardCacheCases : public ::testing::TestWithParam<Case> {};

TEST_P(BoardCacheCases, BuildsAgainOnlyWhenTheCopyMayBeOutOfDate) {
  const Case& c = GetParam();
  std::int64_t now = 5000;
  // The clock reads `now` by reference, so changing the variable moves the cache's time.
  server::BoardCache cache(c.max_age_ms, [&] { return now; });
  int builds = 0;
  auto build = [&] { return "board " + std::to_string(++builds); };
  EXPECT_EQ(cache.Get("song 8", 7, build), "board 1");
  now += c.later_ms;
  // With a limit of 1000 ms, a copy aged 999 is kept and one aged 1000 is rebuilt.
  EXPECT_EQ(cache.Get("song 8", 7 + c.writes_since, build), c.rebuilt ? "board 2" : "board 1") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardCacheCases,
                         ::testing::Values(Case{"fresh and nothing written", 1000, 999, 0, false},
                                           Case{"as old as allowed", 1000, 1000, 0, true},
                                           Case{"written since", 1000, 0, 1, true},
                                           Case{"the clock went back", 1000, -1, 0, true},
                                           Case{"no copies kept", 0, 0, 0, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.what;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(BoardCache, KeysAreApartAndUnboundedKeysStayCorrect) {
  server::BoardCache cache(1000, [] { return std::int64_t{0}; });
  for (int song = 0; song < 10000; ++song)
    ASSERT_EQ(cache.Get("song " + std::to_string(song), 0, [&] { return std::to_string(song); }),
              std::to_string(song));
  // The last key is still held, so this builder's text must not appear.
  EXPECT_EQ(cache.Get("song 9999", 0, [] { return std::string("built again"); }), "9999");
}

}  // namespace
