/*
 * Checks the string rules that turn a download address into a storage path, without files or
 * network. An address is split into a file name and a version, and the two are joined behind the
 * storage folder. Query splitting and percent coding are tested apart, since the version comes out
 * of the query.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/loader/StorageNames.h"

using game::StorageNames;

TEST(StorageNamesTest, StorageIdsFollowTheFileNameAndVersion) {
  // The version is the whole v value read as an integer, and 0 when that fails. A repeated v joins
  // to "1,2", which is no number, and 4294967296 is 2^32, too large for 32 bits. %2F is decoded
  // before slashes are dropped, so a%2F..%2Fb.png gives a..b.png.
  const struct {
    std::string url, special, expected;
  } cases[] = {
      {"http://h/data/f.json?v=3", "", "storages/default/f.json_v3"},
      {"http://h/data/f.json?v=x", "", "storages/default/f.json_v0"},
      {"http://h/data/f.json?v=1&v=2", "", "storages/default/f.json_v0"},
      {"http://h/data/f.json?v=+7", "", "storages/default/f.json_v7"},
      {"http://h/data/f.json?v=-2", "", "storages/default/f.json_v-2"},
      {"http://h/data/f.json?v=4294967296", "", "storages/default/f.json_v0"},
      {"http://h/data/f.json?v=", "", "storages/default/f.json_v0"},
      {"http://h/data/f.json?a=1;v=5#frag", "", "storages/default/f.json_v5"},
      {"http://h/data/My%20Song.png", "", "storages/default/My Song.png_v0"},
      {"http://h/data/a%2F..%2Fb.png", "", "storages/default/a..b.png_v0"},
      {"http://h/songinfo/cover?artist=X", "Covers/MySong_TheBand", "storages/default/MySong_TheBand_v0"},
      {"http://h", "", "storages/default/_v0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StorageNames::PrefixStorage("default", StorageNames::GetStorageData(c.url, c.special)),
              c.expected)
        << c.url;
  }
}

TEST(StorageNamesTest, DroppedLettersAddAHashSoAccentedNamesNeverShareAFile) {
  const std::string tinh = StorageNames::NormalizeFileName("Tình_v0");
  const std::string tinh2 = StorageNames::NormalizeFileName("Tính_v0");
  // Both names lose their accented letter and would meet at Tnh_v0. The hash of eight characters
  // keeps them apart.
  EXPECT_EQ(tinh.substr(0, 7), "Tnh_v0-");
  EXPECT_EQ(tinh.size(), std::string("Tnh_v0-").size() + 8);
  EXPECT_NE(tinh, tinh2);
  EXPECT_EQ(StorageNames::NormalizeFileName("plain name-1.png_v2"), "plain name-1.png_v2");
}

TEST(StorageNamesTest, QueryPiecesSplitAtAmpersandAndSemicolon) {
  const auto q = StorageNames::DecodeQueryParameters("http://h/p?a=1&&b==2;c;d=x=y&a=3&e=%26%20");
  EXPECT_EQ(q.at("a"), "1,3");
  EXPECT_EQ(q.at("b"), "2");
  EXPECT_EQ(q.at("c"), "");
  EXPECT_EQ(q.at("d"), "x=y");
  EXPECT_EQ(q.at("e"), "& ");
  EXPECT_EQ(q.size(), 5u);
  EXPECT_TRUE(StorageNames::DecodeQueryParameters("http://h/p").empty());
}

TEST(StorageNamesTest, QueryValuesArePercentEncodedAsUtf8) {
  EXPECT_EQ(StorageNames::PercentEncode("My Song & Co"), "My%20Song%20%26%20Co");
  EXPECT_EQ(StorageNames::PercentEncode("für"), "f%C3%BCr");
  EXPECT_EQ(StorageNames::PercentDecode(StorageNames::PercentEncode("a=b?c#d")), "a=b?c#d");
  // Incomplete or non-hex escapes stay as they were.
  EXPECT_EQ(StorageNames::PercentDecode("100%"), "100%");
  EXPECT_EQ(StorageNames::PercentDecode("%zz%4"), "%zz%4");
}
