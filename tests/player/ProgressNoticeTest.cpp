#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "player/ProgressNotice.h"

namespace {

using game::ProgressNotice;

// The notice names the kept copy by its file name and comes in lines the popup can hold: none
// longer than a line, a long file name broken after a dot or dash (never inside its stamp).
TEST(ProgressNoticeTest, NoticeNamesTheCopyInLinesThatFitThePopup) {
  const struct {
    const char* name;
    std::string record, settings;
    bool writable;
    std::string expected;
  } cases[] = {
      {"record moved aside", "/home/p/.local/share/lanesong/USERDATA_PROFILE.damaged-20261224-233303", "",
       true,
       "Your saved progress could\nnot be read. A copy was\nkept: "
       "USERDATA_PROFILE.\ndamaged-20261224-233303"},
      {"settings moved aside", "",
       "/very/long/folder/name/that/would/overflow/prefs.json.damaged-20261224-233303", true,
       "Your saved progress could\nnot be read. A copy was\nkept: prefs.json.damaged-\n20261224-233303"},
      {"read-only folder", "", "", false, "Your progress cannot be\nsaved: the data folder is\nread-only."},
      {"all well", "", "", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = ProgressNotice::Text(c.record, c.settings, c.writable);
    EXPECT_EQ(text, c.expected);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), ProgressNotice::kLineCharacters);
  }
}

TEST(ProgressNoticeTest, WordsLongerThanALineBreakWhereTheyCan) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"abcdefghij", "abcdefghij"},
      {"abcdefghijkl", "abcdefghij\nkl"},      // no dot or dash: at the line's end
      {"ab cd.efghijkl", "ab cd.\nefghijkl"},  // the rest of the line takes what ends in a dot
      {"ab  cd   ef", "ab cd ef"},             // runs of spaces are one
      {"abcdefgh-abcdefgh-xy", "abcdefgh-\nabcdefgh-\nxy"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressNotice::Wrap(c.text, 10), c.expected) << c.text;
}

}  // namespace
