/*
 * Checks the song record and the per-run session record. Songs are built from part lists, from
 * tab-separated catalogue text and from their JSON form, and each way has its own rules for what
 * is absent, empty or defaulted. Catalogue rows go through the table reader first and
 * OnAfterSerialize after it, and the checks look at the finished song. The session test fills a
 * record and shows what a clear resets and what it leaves for the next run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/records/SessionGameData.h"
#include "data/records/SongDataModel.h"
#include "data/tables/XReader.h"

using namespace game;

namespace {

TEST(SongRecordsTest, SetPartReadsBothListsOnlyWhenTheyMatch) {
  struct Case {
    std::optional<std::string> durations, speeds;
    std::optional<std::vector<float>> durationPart, speedOnpart;
  };
  using V = std::vector<float>;
  // The two lists must have the same number of pieces, so "10;20" with "1" sets neither. An
  // unreadable duration also leaves both absent. An unreadable speed, as in "1;", loses only the
  // speeds, and the durations 10 and 20 stay.
  const std::vector<Case> cases = {
      {"0;30;60", "1;1.2;1.5", V{0, 30, 60}, V{1, 1.2f, 1.5f}},
      {"10;20", "1", std::nullopt, std::nullopt},
      {"10;x", "1;2", std::nullopt, std::nullopt},
      {"10;20", "1;", V{10, 20}, std::nullopt},
      {"", "", std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SongDataModel song;
    song.SetPart(c.durations, c.speeds);
    EXPECT_EQ(song.DurationPart, c.durationPart) << c.durations.value_or("(absent)");
    EXPECT_EQ(song.SpeedOnpart, c.speedOnpart) << c.speeds.value_or("(absent)");
  }
}

TEST(SongRecordsTest, CatalogueRowsReadIntoSongsAndFinishWithOnAfterSerialize) {
  // The rows carry the awkward cells on purpose: empty genres and tickPerTile in the first, a
  // trailing comma in its location, and a typeValue in the second that is no number.
  const std::string catalogue =
      "id\tsongName\tauthor\tgenres\ttypeData\ttypeValue\tlocation\ttickPerTile\tdurationPart\tspeedOnPart\r"
      "\n"
      "5\tOde to Joy\tBeethoven\t\tdiamond\t30\thot,classic,\t\t0;30\t1;1.5\r\n"
      "6\tGreensleeves\tTrad\tfolk\tfree\tx\t\t96\t\t\r\n";
  std::optional<std::vector<SongDataModel>> songs = XReader::Load<SongDataModel>(catalogue, '\t');
  ASSERT_TRUE(songs);
  ASSERT_EQ(songs->size(), 2u);
  for (SongDataModel& song : *songs) song.OnAfterSerialize();

  const SongDataModel& ode = (*songs)[0];
  EXPECT_EQ(ode.id, 5);
  EXPECT_EQ(ode.songName, "Ode to Joy");
  EXPECT_EQ(ode.genres, "other");
  EXPECT_EQ(ode.typeValue, 30);
  EXPECT_EQ(ode.location, (std::vector<std::string>{"hot", "classic"}));
  EXPECT_EQ(ode.SongType(), "hot");
  // An empty cell ends up as 48, while the 96 in the second row is kept.
  EXPECT_EQ(ode.tickPerTile, 48);
  EXPECT_EQ(ode.DurationPart, (std::vector<float>{0, 30}));
  EXPECT_FALSE(ode.urlMidiFile.has_value());  // no column: stays absent

  const SongDataModel& green = (*songs)[1];
  // "x" does not read as a number, so the value is 0 and the row is still loaded.
  EXPECT_EQ(green.typeValue, 0);
  EXPECT_EQ(green.tickPerTile, 96);
  EXPECT_EQ(green.SongType(), "");
  EXPECT_FALSE(green.DurationPart.has_value());
}

TEST(SongRecordsTest, JsonFormHasEveryFieldInOrderWithAbsentAsNullAndReadsBack) {
  SongDataModel song(7, "Canon", "Pachelbel", "ads", 0, "hot", "songs/canon.inc", "");
  song.SetPart("0;30", "1;1.2");
  // The ordered JSON type keeps keys in the order they were added. The plain type would sort them,
  // and the order check below would mean nothing.
  const nlohmann::ordered_json json = song.ToJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // Two pairs of keys differ only in the case of their letters, so anything that reads this form
  // must compare names exactly.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"id", "songName", "author", "genres", "tag", "typeData", "typeValue",
                                      "location", "urlMidiFile", "urlSongFile", "tickPerTile", "theme",
                                      "durationPart", "speedOnPart", "SpeedOnpart", "DurationPart"}));
  // Absent and empty stay apart: genres was never given and shows as null, while the empty
  // urlSongFile shows as an empty string.
  EXPECT_TRUE(json["genres"].is_null());
  EXPECT_EQ(json["urlSongFile"], "");
  EXPECT_EQ(json["location"], nlohmann::ordered_json::array({"hot"}));
  EXPECT_EQ(SongDataModel::FromJson(json), song);
  EXPECT_THROW(SongDataModel::FromJson(nlohmann::ordered_json{{"id", "seven"}}), nlohmann::json::exception);
}

TEST(SongRecordsTest, ClearKeepsGameModeAndTotalNote) {
  SessionGameData session;
  session.song = std::make_shared<SongDataModel>();
  // Every counter starts at 5, so a field that Clear misses cannot pass for one that it reset.
  session.score = session.star = session.totalTile = session.diamondCollected = session.expCollected = 5;
  session.continueCount = session.perfectStreak = 5;
  session.playTime = 5.0f;
  session.placement = "tutorial";
  session.totalNote = 9;
  session.gameMode = GameMode::Challenge;
  session.Clear();
  EXPECT_EQ(session.song, nullptr);
  for (int v : {session.score, session.star, session.totalTile, session.diamondCollected,
                session.expCollected, session.continueCount, session.perfectStreak})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(session.playTime, 0.0f);
  EXPECT_EQ(session.placement, "");
  EXPECT_EQ(session.totalNote, 9);
  EXPECT_EQ(session.gameMode, GameMode::Challenge);
}

}  // namespace
