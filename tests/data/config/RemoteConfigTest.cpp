// The configuration record: reading texts (type rules, partial objects, nulls), the version switch
// and the tab lookup.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/config/AppVersion.h"
#include "data/config/RemoteConfigReader.h"
#include "platform/core/Log.h"

namespace {

using game::AppVersion;
using game::BoolConfigByVersion;
using game::ReadRemoteConfig;
using game::RemoteConfig;

TEST(RemoteConfigRead, MissingKeysKeepTheBuiltInDefaults) {
  // One known key is changed and one unknown key is added. The unknown key must not make the
  // reading fail, and the fields checked below must keep the values of a new RemoteConfig.
  const auto read = ReadRemoteConfig(R"({"maxContinueCount": 3, "unknownKey": [1, 2]})");
  ASSERT_TRUE(read.config);
  const RemoteConfig& c = *read.config;
  EXPECT_EQ(c.maxContinueCount, 3);
  EXPECT_FLOAT_EQ(c.bonusDiamondPercent, 0.05f);
  ASSERT_EQ(c.tabConfig.tabs.size(), 1u);
  EXPECT_EQ(c.tabConfig.tabs[0].songIds.size(), 28u);
  ASSERT_EQ(c.freeReviveOnSongList.listFreeReviveItem.size(), 1u);
  EXPECT_EQ(c.freeReviveOnSongList.listFreeReviveItem[0].location, "vocal");
  EXPECT_EQ(c.freeReviveOnSongList.listFreeReviveItem[0].index, 4);
  EXPECT_TRUE(c.enableAdsByVersion.defaultValue);
  ASSERT_EQ(c.enableAdsByVersion.configs.size(), 1u);
  EXPECT_EQ(c.enableAdsByVersion.configs[0].version, "1.3");
  EXPECT_EQ(c.notificationTexts, (std::vector<std::string>{"30", "31", "32"}));
  EXPECT_TRUE(c.songUrl.ends_with("/data/Configs/songdata_global.txt"));
  EXPECT_TRUE(c.songUrlV2.ends_with("/data/Configs/mw4/songlist_global.txt"));
  EXPECT_TRUE(c.localizeUrl.ends_with("/data/Configs/localization.txt"));
  EXPECT_TRUE(c.initAdsAtFirstTime);
  EXPECT_EQ(c.minRatingStar, 3);
}

TEST(RemoteConfigRead, TextsThatAreNotAnObjectFail) {
  // Reading is strict JSON with an object at the top: a bare address as a value or a trailing
  // comma fails the whole text, so no config comes back. An empty object is valid and means
  // defaults throughout.
  for (const char* text : {"", "}", "[1]", "\"x\"", R"({"localizeUrl":http://x})", "{\"a\":1,}"})
    EXPECT_FALSE(ReadRemoteConfig(text).config) << text;
  EXPECT_TRUE(ReadRemoteConfig("{}").config);
}

// A wrong type or range keeps that key's default (and says which key); null counts as missing.
TEST(RemoteConfigRead, WrongTypesAndRangesKeepTheDefault) {
  // Each row breaks one key. 4294967296 is 2^32 and -2147483649 is one below the smallest 32-bit
  // int, while 1e300 doesn't fit a float. One bad element rejects the whole key: ["hot", 2] keeps
  // the default tabs and doesn't become ["hot"].
  struct Case {
    const char* text;
    const char* key;
  } cases[] = {
      {R"({"maxContinueCount": "3"})", "maxContinueCount"},
      {R"({"maxContinueCount": 1.5})", "maxContinueCount"},
      {R"({"maxContinueCount": 4294967296})", "maxContinueCount"},
      {R"({"minRatingStar": -2147483649})", "minRatingStar"},
      {R"({"bonusDiamondPercent": 1e300})", "bonusDiamondPercent"},
      {R"({"initAdsAtFirstTime": 1})", "initAdsAtFirstTime"},
      {R"({"activeTabs": ["hot", 2]})", "activeTabs"},
      {R"({"tabConfig": {"tabs": [{"name": "hot", "songIds": [1, "2"]}]}})", "tabConfig"},
      {R"({"enableAdsByVersion": {"configs": [{"value": "no"}]}})", "enableAdsByVersion"},
      {R"({"freeReviveOnSongList": []})", "freeReviveOnSongList"},
  };
  const RemoteConfig defaults;
  for (const Case& c : cases) {
    // A new capture for each row, so the count below covers that row's warnings alone.
    engine::LogCapture log;
    const auto read = ReadRemoteConfig(c.text);
    ASSERT_TRUE(read.config) << c.text;
    EXPECT_EQ(read.config->maxContinueCount, defaults.maxContinueCount) << c.text;
    EXPECT_EQ(read.config->minRatingStar, defaults.minRatingStar) << c.text;
    EXPECT_EQ(read.config->activeTabs, defaults.activeTabs) << c.text;
    EXPECT_EQ(read.config->tabConfig.tabs.size(), 1u) << c.text;
    EXPECT_EQ(read.config->enableAdsByVersion.configs.size(), 1u) << c.text;
    EXPECT_EQ(read.config->freeReviveOnSongList.listFreeReviveItem.size(), 1u) << c.text;
    // The quoted key must appear in exactly one warning, even when the fault lies deep inside it,
    // as with a song id in tabConfig.
    EXPECT_EQ(log.Count(std::string("\"") + c.key + "\"", engine::LogLevel::Warning), 1) << c.text;
  }
  engine::LogCapture log;
  const auto nulls = ReadRemoteConfig(R"({"maxContinueCount": null, "tabConfig": null})");
  ASSERT_TRUE(nulls.config);
  EXPECT_EQ(nulls.config->maxContinueCount, 5);
  // Null is treated as an absent key, so it leaves no message, unlike a wrong type.
  EXPECT_EQ(log.Count("Remote config"), 0);
}

// Members a partial object lacks take the values of a new object of that type.
TEST(RemoteConfigRead, PartialObjectsTakeTheirTypesNewValues) {
  // An absent key and a partial object differ. Without enableAdsByVersion the built-in entry for
  // 1.3 stays, but an object that gives only defaultValue starts from a new BoolConfigByVersion,
  // whose configs are empty. The built-in entries are replaced, not merged.
  const auto read = ReadRemoteConfig(
      R"({"enableAdsByVersion": {"defaultValue": true}, "freeReviveOnSongList": {},
          "tabConfig": {"tabs": [{"name": "piano"}]}, "conditionPerfectScore": {"listCombo": [10]}})");
  ASSERT_TRUE(read.config);
  const RemoteConfig& c = *read.config;
  EXPECT_TRUE(c.enableAdsByVersion.defaultValue);
  EXPECT_TRUE(c.enableAdsByVersion.configs.empty());
  ASSERT_EQ(c.freeReviveOnSongList.listFreeReviveItem.size(), 1u);  // a new one holds the built-in item
  ASSERT_EQ(c.tabConfig.tabs.size(), 1u);
  EXPECT_EQ(c.tabConfig.tabs[0].name, "piano");
  EXPECT_TRUE(c.tabConfig.tabs[0].songIds.empty());
  EXPECT_EQ(c.conditionPerfectScore.listCombo, std::vector<int>{10});
  EXPECT_TRUE(c.conditionPerfectScore.listScore.empty());
}

TEST(RemoteConfigRead, ShippedConfigurationReads) {
  // Read from the source tree, so an edit to the shipped file is tested directly. If the file
  // can't be opened the text is empty, which is not an object, and the assertion on the config
  // stops the test.
  std::ifstream in(std::string(LANESONG_SOURCE_DIR) + "/assets/remote_config.json");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  engine::LogCapture log;
  const auto read = ReadRemoteConfig(text);
  ASSERT_TRUE(read.config);
  // No message at all means that no key fell back to its default because of a wrong type or range.
  EXPECT_EQ(log.Count("Remote config"), 0);
  const RemoteConfig& c = *read.config;
  EXPECT_TRUE(c.tabConfig.GetTabInfo("hot") && c.tabConfig.GetTabInfo("piano") &&
              c.tabConfig.GetTabInfo("mp3"));
  EXPECT_FALSE(c.tabConfig.GetTabInfo("vocal"));
  EXPECT_EQ(c.freeReviveOnSongList.listFreeReviveItem[0].location, "hot");
  EXPECT_TRUE(c.enableAdsByVersion.defaultValue);
  EXPECT_TRUE(c.enableAdsByVersion.configs.empty());
  EXPECT_EQ(c.conditionPerfectScore.listCombo.size(), c.conditionPerfectScore.listScore.size());
  EXPECT_FALSE(c.conditionPerfectScore.listCombo.empty());
  EXPECT_EQ(c.instrumentConfig.InstrumentInfos.size(), 4u);
}

TEST(RemoteConfigRead, AsciiCopyKeepsTheValues) {
  const std::string text = R"({"localizeUrl":"http://x/ü—😀","maxContinueCount":3})";
  const std::string ascii = game::JsonAsAscii(text);
  for (unsigned char ch : ascii) EXPECT_LT(ch, 0x80);
  const auto back = ReadRemoteConfig(ascii);
  ASSERT_TRUE(back.config);
  EXPECT_EQ(back.config->localizeUrl, "http://x/ü—😀");
  EXPECT_EQ(back.config->maxContinueCount, 3);
  // Text that is not valid JSON gives an empty string, so callers must check for it before using
  // the copy.
  EXPECT_EQ(game::JsonAsAscii("{\"a\":"), "");
}

TEST(AppVersion, ParsesTwoToFourNumericParts) {
  // Two to four parts, digits only: signs, spaces and empty parts are refused, and so is a part
  // too large for an int, such as 99999999999.
  const std::pair<const char*, bool> cases[] = {
      {"1.3", true},   {"1.3.0", true},          {"1.2.3.4", true}, {"0.1.0", true},
      {"1", false},    {"1.2.3.4.5", false},     {"1..2", false},   {".1", false},
      {"1.", false},   {"abc", false},           {"1.-2", false},   {"1.+2", false},
      {" 1.2", false}, {"1.99999999999", false}, {"", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(AppVersion::Parse(text).has_value(), ok) << text;
  // A missing part sorts below a zero, so 1.3 comes before 1.3.0 and the two are not equal. Parts
  // compare as numbers, which puts 1.9 before 1.10 and makes 01.3 equal to 1.3.
  EXPECT_LT(*AppVersion::Parse("1.3"), *AppVersion::Parse("1.3.0"));
  EXPECT_LT(*AppVersion::Parse("1.2.9"), *AppVersion::Parse("1.3"));
  EXPECT_LT(*AppVersion::Parse("1.9"), *AppVersion::Parse("1.10"));
  EXPECT_EQ(*AppVersion::Parse("01.3"), *AppVersion::Parse("1.3"));
}

TEST(BoolConfigByVersion, LastConfigAtOrBelowTheVersionWins) {
  const BoolConfigByVersion builtIn{true, {{false, "1.3"}}};
  // For 1.4 the entry 1.0 applies and 1.5 doesn't, which gives false. For 1.5.1 both apply and the
  // later one wins, which gives true. For 0.9 neither applies, so the default true is returned.
  const BoolConfigByVersion steps{true, {{false, "1.0"}, {true, "1.5"}}};
  // An entry whose version can't be parsed is skipped: 1.9 finds nothing at or below it and gets
  // the default, and 2.0 matches the second entry. An app version that can't be parsed, like abc,
  // also gets the default.
  const BoolConfigByVersion unparsed{true, {{false, "x"}, {false, "2.0"}}};
  const struct {
    const BoolConfigByVersion* config;
    const char* version;
    bool expected;
  } cases[] = {
      {&builtIn, "1.2.9", true}, {&builtIn, "1.3", false}, {&builtIn, "2.0", false},
      {&builtIn, "abc", true},   {&steps, "0.9", true},    {&steps, "1.4", false},
      {&steps, "1.5.1", true},   {&unparsed, "1.9", true}, {&unparsed, "2.0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.config->GetValueByVersion(c.version), c.expected) << c.version;
  // A new object defaults to false, unlike the ads switch inside a new RemoteConfig, which
  // defaults to true.
  EXPECT_FALSE(BoolConfigByVersion{}.GetValueByVersion("1.0"));
}

TEST(TabConfig, FindsTabsByExactName) {
  const RemoteConfig config;
  EXPECT_TRUE(config.tabConfig.GetTabInfo("hot"));
  // The lookup is case-sensitive, so tab names in the configuration must match the code's
  // spelling.
  EXPECT_FALSE(config.tabConfig.GetTabInfo("Hot"));
}

}  // namespace
