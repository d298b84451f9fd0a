/*
 * Checks UserDataModel by itself, with no engine objects or files: its JSON form and the rules for
 * songs, purchases, favourites, level, ranking and the linked account. Reading treats two kinds of
 * bad input differently. A value of the wrong JSON type throws, while a number outside its range
 * is replaced or dropped with a logged warning, so the rest of the record survives. Keys that are
 * absent keep the values of a new record.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Log.h"
#include "player/UserDataModel.h"

using game::UserDataModel;

namespace {

TEST(UserDataModelTest, JsonFormOfANewRecordHasTheEighteenKeysInOrder) {
  UserDataModel record;
  // ToJson gives an ordered_json, which keeps keys as they were inserted, so the comparison below
  // covers their order as well as their names.
  const auto json = record.ToJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  const std::vector<std::string> expected = {"facebook_id",
                                             "facebook_name",
                                             "profile",
                                             "device_sync_name",
                                             "email",
                                             "diamond",
                                             "total_tile",
                                             "exp",
                                             "song_data",
                                             "song_buy",
                                             "song_unlock_with_ads",
                                             "list_unlock_instruments",
                                             "list_song_favorites",
                                             "index_update",
                                             "total_free_revive",
                                             "total_ranking",
                                             "total_star",
                                             "total_crown"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(json["song_unlock_with_ads"], nlohmann::ordered_json::array());
  // The favourites are an optional that holds nothing in a new record, yet they are written as an
  // empty array, not as null.
  EXPECT_EQ(json["list_song_favorites"], nlohmann::ordered_json::array());
  EXPECT_EQ(json["profile"].size(), 9u);
  EXPECT_EQ(json["diamond"], 10);
  EXPECT_EQ(json["total_free_revive"], 1);
}

TEST(UserDataModelTest, JsonFormRoundTripsAndMissingKeysKeepNewRecordDefaults) {
  UserDataModel record;
  record.diamond = 42;
  // Too large for 32 bits, so a narrowing on the way out or back would show.
  record.exp = 5000000000LL;
  record.profile.appleID = "apple";
  record.song_data.push_back({7, 500, 2, 80, 123});
  record.list_unlock_instruments = {"guitar"};
  record.list_song_favorites = std::vector<int>{3};
  record.current_instrument = "guitar";
  auto back = UserDataModel::FromJson(record.ToJson());
  // Comparing the two JSON forms covers all serialised fields at once; current_instrument is not
  // among them and is checked apart.
  EXPECT_EQ(back.ToJson(), record.ToJson());
  EXPECT_EQ(back.current_instrument, "piano");  // never serialised

  auto partial = UserDataModel::FromJson(nlohmann::ordered_json{{"diamond", 3}});
  EXPECT_EQ(partial.diamond, 3);
  EXPECT_EQ(partial.total_free_revive, 1);
  EXPECT_THROW(UserDataModel::FromJson(nlohmann::ordered_json{{"diamond", "many"}}),
               nlohmann::json::exception);
}

TEST(UserDataModelTest, NumbersOutOfTheirRangeReadAsTheNewRecordValueAndAreLogged) {
  struct Case {
    const char* json;
    int diamond;
    std::int64_t exp;
    int totalTile;
  };
  // A bad number falls back to the new record's value, 10 diamonds or 0 experience, and is not
  // clamped: 2147483648 is one past the largest int and gives 10. The limits themselves are valid,
  // as the last row shows. A bad exp leaves the diamond count beside it alone.
  const Case cases[] = {
      {R"({"diamond": -5})", 10, 0, 0},
      {R"({"diamond": 1e30})", 10, 0, 0},
      {R"({"diamond": 2147483648})", 10, 0, 0},
      {R"({"diamond": 2.5})", 10, 0, 0},
      {R"({"exp": 18446744073709551615})", 10, 0, 0},
      {R"({"exp": -1, "diamond": 7})", 7, 0, 0},
      {R"({"total_tile": 2147483647, "exp": 9223372036854775807})", 10, INT64_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    const UserDataModel record = UserDataModel::FromJson(nlohmann::ordered_json::parse(c.json));
    EXPECT_EQ(record.diamond, c.diamond) << c.json;
    EXPECT_EQ(record.exp, c.exp) << c.json;
    EXPECT_EQ(record.total_tile, c.totalTile) << c.json;
  }
  engine::LogCapture log;
  const auto songs = UserDataModel::FromJson(nlohmann::ordered_json::parse(
      R"({"song_buy": [3, -1, 1e30, 4.5, 9], "song_data": [{"id": 2, "score": -7, "lastTimePlayed": 1e300}]})"));
  // A bad number in a plain list is dropped, so five entries shrink to 3 and 9. In a song entry
  // only the bad field turns to 0 and the entry stays.
  EXPECT_EQ(songs.song_buy, (std::vector<int>{3, 9}));
  ASSERT_EQ(songs.song_data.size(), 1u);
  EXPECT_EQ(songs.song_data[0].score, 0);
  EXPECT_EQ(songs.song_data[0].lastTimePlayed, 0);
  // Three from song_buy (-1, 1e30, 4.5) and two from song_data (-7, 1e300).
  EXPECT_GE(log.Count("not a whole number", engine::LogLevel::Warning), 5);
  EXPECT_THROW(UserDataModel::FromJson(nlohmann::ordered_json::parse(R"({"song_buy": ["x"]})")),
               nlohmann::json::exception);
}

TEST(UserDataModelTest, UpdateSongPlayedKeepsTheBestScoreAndStampsEveryFinish) {
  UserDataModel record;
  record.UpdateSongPlayed(7, 500, 2, 80);
  const auto firstTime = record.GetSongPlayed(7)->lastTimePlayed;
  // A lower score with more stars and tiles: those two belong to the best-scoring run, so they
  // stay at 2 and 80.
  record.UpdateSongPlayed(7, 400, 3, 90);
  record.UpdateSongPlayed(7, 500, 6, 99);  // equal score: only the time changes
  const auto* entry = record.GetSongPlayed(7);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->score, 500);
  EXPECT_EQ(entry->star, 2);
  EXPECT_EQ(entry->total_tile, 80);
  // Not strictly greater, since the clock may read the same for calls this close together.
  EXPECT_GE(entry->lastTimePlayed, firstTime);
  EXPECT_EQ(record.GetTotalSongPlayed(), 1);
  record.UpdateSongPlayed(8, 10, 1, 5);
  EXPECT_TRUE(record.HasPlayed(8));
  EXPECT_FALSE(record.HasPlayed(9));
}

TEST(UserDataModelTest, NowTicksCountFromYearOne) {
  // 2026-01-01 00:00 UTC is 639028224000000000 ticks; the clock is past it.
  EXPECT_GT(UserDataModel::NowTicks(), 639028224000000000LL);
  // A day is 86400 s of 10,000,000 ticks, or 864000000000, which puts the upper bound a hundred
  // 365-day years on. Another unit or starting year would fall outside this window.
  EXPECT_LT(UserDataModel::NowTicks(), 639028224000000000LL + 100LL * 365 * 864000000000LL);
}

TEST(UserDataModelTest, PurchasesAndFavourites) {
  UserDataModel record;
  // The piano counts as owned without being in the list, and buying it must not add it.
  EXPECT_TRUE(record.isInstrumentBought("piano"));
  record.BuyInstrument("piano");
  EXPECT_TRUE(record.list_unlock_instruments.empty());
  record.BuyInstrument("guitar");
  record.BuyInstrument("guitar");
  EXPECT_EQ(record.list_unlock_instruments, std::vector<std::string>{"guitar"});

  record.BuySong(5);
  record.BuySong(5);
  EXPECT_EQ(record.song_buy, std::vector<int>{5});
  EXPECT_TRUE(record.isSongBought(5));

  EXPECT_FALSE(record.IsFavoriteSong(3));
  record.RemoveSongFavorite(3);  // absent list: nothing
  EXPECT_FALSE(record.list_song_favorites.has_value());
  // Unlike purchases, favourites are not merged: two adds give two entries, and one removal takes
  // away one of them, so the song is still a favourite. The first add also creates the list.
  record.AddSongFavorite(3);
  record.AddSongFavorite(3);
  record.RemoveSongFavorite(3);
  EXPECT_EQ(*record.list_song_favorites, std::vector<int>{3});
  EXPECT_TRUE(record.IsFavoriteSong(3));
}

TEST(UserDataModelTest, LevelFromExperience) {
  const struct {
    long long exp;
    // The pairs follow exp = 70 * level * (level - 1): level 3 needs 70 * 3 * 2 = 420. Between
    // whole levels the result is fractional; for 70, level * (level - 1) is 1, which gives
    // 1.618034.
    float level;
  } cases[] = {{0, 1.0f}, {140, 2.0f}, {420, 3.0f}, {840, 4.0f}, {70, 1.618034f}};
  for (const auto& c : cases) {
    UserDataModel record;
    record.exp = c.exp;
    EXPECT_NEAR(record.TranslateEXPToLevel(), c.level, 1e-5f) << c.exp;
  }
}

TEST(UserDataModelTest, RankingIsExperiencePlusTenThousandPerCrown) {
  UserDataModel record;
  record.exp = 1234;
  record.song_data = {{1, 0, 2, 0, 0}, {2, 0, 4, 0, 0}, {3, 0, 6, 0, 0}};
  // 1234 + 4 * 10000. The four crowns agree with counting the stars above three: 0, 1 and 3 for
  // the songs with 2, 4 and 6 stars.
  EXPECT_EQ(record.GetTotalRanking(), 41234);
}

TEST(UserDataModelTest, FacebookLinkAndUnlinkTouchOnlyTheAccount) {
  UserDataModel record;
  record.AppendDataFacebook(nullptr);
  EXPECT_TRUE(record.facebook_id.empty());
  const game::FBProfile fb{"fb1", "Ann", "ann@example.org"};
  record.AppendDataFacebook(&fb);
  // Set between linking and unlinking, to show that the unlink does not reset the record.
  record.diamond = 77;
  EXPECT_EQ(record.profile.email, "ann@example.org");
  EXPECT_EQ(record.facebook_name, "Ann");
  record.UnlinkFB();
  // The account is held twice, in the record's own fields and in profile, and unlinking has to
  // clear both.
  EXPECT_TRUE(record.facebook_id.empty());
  EXPECT_TRUE(record.profile.facebook_name.empty());
  EXPECT_EQ(record.diamond, 77);
}

}  // namespace

namespace {

TEST(UserDataModelTest, TheBestRunsTimingIsKeptAfterTheSongsOldFieldsAndAnOldRecordReadsWithoutIt) {
  UserDataModel record;
  record.UpdateSongPlayed(7, 500, 2, 80);
  // Needs the entry made by the line above: the timing is added to a finished song and never
  // creates one.
  record.SetBestRunTiming(7, 120, -12.5f, 18.25f);
  record.SetBestRunTiming(8, 5, 1.0f, 1.0f);  // never finished: nothing to keep it beside
  EXPECT_FALSE(record.HasPlayed(8));
  const auto json = record.ToJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json["song_data"][0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "score", "star", "total_tile", "lastTimePlayed", "hit_taps",
                                            "hit_mean_ms", "hit_spread_ms"}));
  const auto back = UserDataModel::FromJson(json);
  EXPECT_EQ(back.song_data, record.song_data);

  // A record written before the timing was kept.
  const auto old = UserDataModel::FromJson(nlohmann::ordered_json::parse(
      R"({"song_data": [{"id": 3, "score": 90, "star": 1, "total_tile": 40, "lastTimePlayed": 5}]})"));
  ASSERT_EQ(old.song_data.size(), 1u);
  EXPECT_EQ(old.song_data[0].score, 90);
  // Keys absent from the older entry read as zero, so hit_taps of 0 means that no timing is known.
  EXPECT_EQ(old.song_data[0].hit_taps, 0);
  EXPECT_EQ(old.song_data[0].hit_mean_ms, 0.0f);
}

TEST(UserDataModelTest, ATimingFigureNoTapCanHaveReadsAsNoneAndIsLogged) {
  engine::LogCapture log;
  const auto record = UserDataModel::FromJson(nlohmann::ordered_json::parse(
      R"({"song_data": [{"id": 3, "hit_taps": 4, "hit_mean_ms": 1e300, "hit_spread_ms": 7.5}]})"));
  // 1e300 does not fit a float, so this figure alone reads as 0, while the spread beside it is
  // kept.
  EXPECT_EQ(record.song_data[0].hit_mean_ms, 0.0f);
  EXPECT_EQ(record.song_data[0].hit_spread_ms, 7.5f);
  EXPECT_EQ(log.Count("timing figure", engine::LogLevel::Warning), 1);
  EXPECT_THROW(
      UserDataModel::FromJson(nlohmann::ordered_json::parse(R"({"song_data": [{"hit_mean_ms": "x"}]})")),
      nlohmann::json::exception);
}

}  // namespace
