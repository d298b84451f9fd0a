/*
 * Checks the splitter that cuts text at one separator character. The number of pieces is the
 * number of separators plus one, so ",a," gives three and empty text gives one empty piece.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "data/tables/SplitText.h"

namespace {

TEST(SplitTextTest, KeepsEveryPieceBetweenSeparatorsEmptyOnesToo) {
  using Pieces = std::vector<std::string_view>;
  const struct {
    std::string_view text;
    char separator;
    Pieces expected;
  } cases[] = {
      {"0;30;60", ';', {"0", "30", "60"}}, {"a,,b", ',', {"a", "", "b"}},
      {",a,", ',', {"", "a", ""}},         {"", '.', {""}},
      {"1.2.3", ',', {"1.2.3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(game::SplitAt(c.text, c.separator), c.expected) << c.text;
}

}  // namespace
