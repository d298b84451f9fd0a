/*
 * Checks how the server turns a player record sent by a game into the one it stores. The key tests
 * build a record with the game's own class and compare it with the server's result, so the two
 * cannot drift apart unnoticed. The others send partial or odd records and check the defaults, the
 * recomputed totals and the refusals.
 */
#include <gtest/gtest.h>

#include "player/UserDataModel.h"
#include "server/service/PlayerRecord.h"

using game::UserDataModel;
using game::UserDataSong;
using server::Json;

namespace {

// Lists the keys as the object holds them, so comparing two lists checks their order as well as
// their names.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(PlayerRecord, HasTheGameRecordsKeysInItsOrder) {
  const nlohmann::ordered_json game = UserDataModel().ToJson();
  const Json normalised = server::NormaliseRecord(Json::object(), "r").record;
  EXPECT_EQ(Keys(normalised), Keys(game));
  EXPECT_EQ(Keys(normalised["profile"]), Keys(game["profile"]));
  EXPECT_EQ(normalised.size(), 18u);

  UserDataModel played;
  // A new record has no songs, so one is added to have song keys to compare.
  played.song_data.push_back(UserDataSong{.id = 3, .score = 9});
  const Json with_song = server::NormaliseRecord(Json::parse(played.ToJson().dump()), "r").record;
  EXPECT_EQ(Keys(with_song["song_data"][0]), Keys(played.ToJson()["song_data"][0]));
}

TEST(PlayerRecord, FillsAMissingKeyAsANewRecordDoesAndDropsUnknownOnes) {
  const Json record = server::NormaliseRecord(Json{{"exp", 70}, {"colour", "red"}}, "r").record;
  EXPECT_EQ(record["diamond"], 10);
  EXPECT_EQ(record["total_free_revive"], 1);
  EXPECT_EQ(record["exp"], 70);
  EXPECT_EQ(record["song_unlock_with_ads"], Json::array());
  EXPECT_FALSE(record.contains("colour"));
}

TEST(PlayerRecord, ComputesTheTotalsFromTheSongs) {
  // Stars 2, 4 and 6 with exp 1234: crowns 0 + 1 + 3, stars 2 + 3 + 3.
  const Json sent{
      {"exp", 1234},
      {"total_crown", 99},
      {"song_data", {{{"id", 1}, {"star", 2}}, {{"id", 2}, {"star", 4}}, {{"id", 3}, {"star", 6}}}}};
  // A star value counts as stars up to 3 and as crowns above that, so 4 gives 3 stars and 1 crown.
  // The total 41234 is exp 1234 plus 40000 earned by the songs; the sent total_crown of 99 is
  // ignored.
  const server::NormalisedRecord normalised = server::NormaliseRecord(sent, "r");
  EXPECT_EQ(normalised.record["total_ranking"], 41234);
  EXPECT_EQ(normalised.record["total_crown"], 4);
  EXPECT_EQ(normalised.record["total_star"], 8);
  EXPECT_EQ(normalised.copy.total_ranking, 41234);
  EXPECT_EQ(normalised.copy.songs.size(), 3u);
}

TEST(PlayerRecord, RefusesRankingPointsThatWouldOverflow) {
  // The exp already fills the 64-bit range, so the song's points have no room.
  const Json sent{{"exp", INT64_MAX}, {"song_data", {{{"id", 1}, {"star", 6}}}}};
  EXPECT_THROW(server::NormaliseRecord(sent, "r"), server::RequestError);
}

}  // namespace

namespace {

TEST(PlayerRecord, KeepsTheBestRunsTapTimingAndRefusesAFigureNoTapCanHave) {
  const Json sent{
      {"song_data", {{{"id", 1}, {"hit_taps", 40}, {"hit_mean_ms", -12.5}, {"hit_spread_ms", 18}}}}};
  const Json song = server::NormaliseRecord(sent, "r").record["song_data"][0];
  EXPECT_EQ(song["hit_taps"], 40);
  EXPECT_EQ(song["hit_mean_ms"], -12.5);
  EXPECT_EQ(song["hit_spread_ms"], 18.0);
  // One value has the wrong type; the other is a number, but far out of range.
  for (const Json& bad : {Json("late"), Json(1e300)})
    EXPECT_THROW(server::NormaliseRecord(Json{{"song_data", {{{"id", 1}, {"hit_mean_ms", bad}}}}}, "r"),
                 server::RequestError);
}

}  // namespace
