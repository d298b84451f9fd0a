// Reading translation tables (the forgiving rules), lookups and their fallbacks, formatted texts.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "session/l10n/Localization.h"

namespace {

using game::Localization;

// Loads small in-memory tables into the static Localization class and checks what its lookups give
// back. The table, its keys and the current language are shared by the whole process, so the
// fixture resets them before and after each test. A test usually calls Init with a table, the
// device's language and a tab as separator, then reads through Get, Format or
// TryGetDefaultLanguage. Where a warning matters, a LogCapture is opened just before the call that
// should write it.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { Localization::Reset(); }
  void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, CurrentLanguageElseTheFirstLanguage) {
  // Key 2 has an empty Vietnamese cell, which counts as no translation: the lookup gives Home from
  // the first language, not an empty text.
  const char* table = "Key\tEnglish\tVietnamese\n1\tPlay\tChoi\n2\tHome\t\n";
  const struct {
    const char* device;
    const char* key;
    const char* expected;
  } cases[] = {{"Vietnamese", "1", "Choi"},
               {"English", "1", "Play"},
               {"French", "1", "Play"},
               {"Vietnamese", "2", "Home"},
               {"Vietnamese", "3", "fallback"}};
  for (const auto& c : cases) {
    // Each pass loads the table over the previous one without a Reset, so the language must follow
    // the newest Init. French has no column and ends up with English.
    ASSERT_TRUE(Localization::Init(table, c.device, '\t'));
    EXPECT_EQ(Localization::Get(c.key, "fallback"), c.expected) << c.device << " " << c.key;
  }
  // The last case asked for Vietnamese, and a lookup that missed its key does not change the
  // language.
  EXPECT_EQ(Localization::currentLanguage(), "Vietnamese");
}

TEST_F(LocalizationTest, BeforeAnyTableEveryLookupGivesItsDefault) {
  EXPECT_EQ(Localization::Get("1", "Play"), "Play");
  EXPECT_FALSE(Localization::inited());
  std::string value;
  EXPECT_FALSE(Localization::TryGetDefaultLanguage("1", value));
}

TEST_F(LocalizationTest, CellsAreTrimmedAndBreaksBecomeLineFeeds) {
  // The header and rows end in carriage return and line feed; the carriage return has to be
  // trimmed off with the spaces, and " 1 " has to be found as "1".
  ASSERT_TRUE(
      Localization::Init("Key\tEnglish\r\n 1 \t  Tap<br>here \r\n2\ta<br><br>b\r\n", "English", '\t'));
  EXPECT_EQ(Localization::Get("1", ""), "Tap\nhere");
  EXPECT_EQ(Localization::Get("2", ""), "a\n\nb");
  EXPECT_EQ(Localization::keys(), (std::vector<std::string>{"1", "2"}));
}

// Every cell lands on its own row's key and its own column's language, whatever the rows around it.
TEST_F(LocalizationTest, DamagedRowsShiftNothing) {
  engine::LogCapture log;
  // The third column has no language name, but its cells still hold their place: Vietnamese is
  // read from the fourth cell, never from the "x" before it. The last row has no line feed and
  // must still be read.
  ASSERT_TRUE(
      Localization::Init("Key\tEnglish\t\tVietnamese\n"
                         "1\tOne\tx\tMot\n"
                         "\n"
                         "\tno key\tx\tkhong\n"
                         "2\tTwo\n"
                         "1\tUno\tx\tUno\n"
                         "3\tThree\tx\tBa",
                         "Vietnamese", '\t'));
  EXPECT_EQ(Localization::languages(), (std::vector<std::string>{"English", "Vietnamese"}));
  EXPECT_EQ(Localization::keys(), (std::vector<std::string>{"1", "2", "3"}));
  // Key 1 appears twice and the first row wins, so the later Uno is dropped with one warning.
  EXPECT_EQ(Localization::Get("1", ""), "Mot");
  EXPECT_EQ(Localization::Get("2", ""), "Two");  // a short row: the first language's text
  EXPECT_EQ(Localization::Get("3", ""), "Ba");
  EXPECT_EQ(log.Count("\"1\" is repeated", engine::LogLevel::Warning), 1);
}

TEST_F(LocalizationTest, TableWithoutALanguageKeepsTheOneBefore) {
  ASSERT_TRUE(Localization::Init("Key\tEnglish\n1\tPlay\n", "English", '\t'));
  int changes = 0;
  auto listen = Localization::OnChanged.Subscribe([&] { ++changes; });
  // None of these headers names a language: no text, a key column alone, blank names, and blank
  // lines only.
  for (const char* bad : {"", "Key\n1\tPlay\n", "Key\t \t\n1\tx\n", "\n\n"})
    EXPECT_FALSE(Localization::Init(bad, "English", '\t')) << bad;
  EXPECT_EQ(Localization::Get("1", "?"), "Play");
  EXPECT_EQ(changes, 0);
  // The device asks for English but the table has only German, so German becomes current, and the
  // listener is called once.
  ASSERT_TRUE(Localization::Init("Key\tGerman\n1\tSpielen\n", "English", '\t'));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Localization::currentLanguage(), "German");
}

TEST_F(LocalizationTest, ClearLeavesOnlyDefaults) {
  ASSERT_TRUE(Localization::Init("Key\tEnglish\n1\tPlay\n", "English", '\t'));
  Localization::Clear();
  engine::LogCapture log;
  EXPECT_EQ(Localization::Get("1", "Default"), "Default");
  // Clear drops the texts but keeps the name of the current language, which the logged message
  // then quotes.
  EXPECT_EQ(Localization::currentLanguage(), "English");
  EXPECT_TRUE(log.Contains("[Editor] languageDictionary cannot find currentLanguage: English"));
}

TEST_F(LocalizationTest, InvalidUtf8BecomesReplacementCharacters) {
  // The literal is split after \xff because a hex escape takes in every hex digit that follows,
  // and B is one. The byte \xc3 opens a two-byte character that the line feed cuts short; it must
  // be replaced without swallowing the line end.
  ASSERT_TRUE(
      Localization::Init("Key\tEnglish\n1\tA\xff"
                         "B\xc3\n",
                         "English", '\t'));
  EXPECT_EQ(Localization::Get("1", ""),
            "A\xef\xbf\xbd"
            "B\xef\xbf\xbd");
}

TEST_F(LocalizationTest, TranslationThatDoesNotFormatShowsTheDefault) {
  // The German text of key 17 has no closing brace, so it cannot be formatted, while key 19 is
  // well formed.
  ASSERT_TRUE(Localization::Init(
      "Key\tEnglish\tGerman\n17\tBEST: {0}\tBESTWERT: {0\n19\tSONG: {0}\tLIED: {0}\n", "German", '\t'));
  EXPECT_EQ(Localization::Format("19", "SONG: {0}", "Canon"), "LIED: Canon");
  EXPECT_EQ(Localization::Format("17", "BEST: {0}", 120), "BEST: 120");
  // With no row for the key, the default itself is the format: "x{0}" with 5 gives "x5".
  EXPECT_EQ(Localization::Format("99", "x{0}", 5), "x5");
}

TEST_F(LocalizationTest, TryGetDefaultLanguageReadsTheFirstColumn) {
  ASSERT_TRUE(Localization::Init("Key\tEnglish\tVietnamese\n1\tPlay\tChoi\n", "Vietnamese", '\t'));
  std::string value;
  // Vietnamese is current here, yet the call reads the English column.
  EXPECT_TRUE(Localization::TryGetDefaultLanguage("1", value));
  EXPECT_EQ(value, "Play");
  EXPECT_FALSE(Localization::TryGetDefaultLanguage("2", value));
}

}  // namespace
