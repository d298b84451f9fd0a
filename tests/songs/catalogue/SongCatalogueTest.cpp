/*
 * Drives the song catalogue from tab-separated text and checks what can be looked up afterwards:
 * songs by id or tab, artists, genres, and the list address for an app version. Most tests go
 * through ParseSongData, which gets a file name, the downloaded text or nullopt, and the tab
 * configuration. Text that holds songs is used and saved under that name in the data folder;
 * otherwise a saved list, or a built-in item of that name, comes before songTxt. A second
 * SongCatalogue on the same folder plays the part of a later offline run. The last test covers
 * ReplaceFromTable, which swaps the songs without touching the saved list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/loader/XLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "songs/catalogue/SongCatalogue.h"
#include "tests/support/ScratchFolder.h"

using game::SongCatalogue;
using game::SongDataModel;

namespace {

// Keeps the order of the input, so comparing the result checks sequence as well as membership.
// Each pointer is dereferenced, so none may be null.
std::vector<int> Ids(const std::vector<const SongDataModel*>& songs) {
  std::vector<int> ids;
  for (const auto* s : songs) ids.push_back(s->id);
  return ids;
}

TEST(SongUrlByVersionTest, PicksTheEntryAtOrBelowTheAppVersion) {
  SongCatalogue catalogue;
  catalogue.songUrlDefault = "default";
  EXPECT_EQ(catalogue.GetSongUrlByVersion("1.7"), "default");  // empty table
  // The versions ascend, and the pick is the last entry not above the app's version: 1.7 lies
  // between 1.5 and 2.0 and gives url-1.5, while 0.9 is below the first entry and falls back to
  // songUrlDefault.
  catalogue.songUrlVersion = {{"1.0", "url-1.0"}, {"1.5", "url-1.5"}, {"2.0", "url-2.0"}};
  const struct {
    const char* app;
    const char* url;
  } cases[] = {{"0.9", "default"}, {"1.0", "url-1.0"}, {"1.2", "url-1.0"}, {"1.5", "url-1.5"},
               {"1.7", "url-1.5"}, {"2.0", "url-2.0"}, {"2.3", "url-2.0"}};
  for (const auto& c : cases) EXPECT_EQ(catalogue.GetSongUrlByVersion(c.app), c.url) << c.app;
}

// The name is whatever follows the last slash, query included. An empty name, "." and ".." would
// point at a folder instead of a file in the data folder, and a backslash separates folders on
// Windows, so these become "SONGLOCAL_KEY".
TEST(SongUrlByVersionTest, CatalogueFileNameNeverLeavesTheDataFolder) {
  const struct {
    const char* url;
    const char* name;
  } cases[] = {{"http://h/data/Configs/mw4/songlist_global_v2.txt", "songlist_global_v2.txt"},
               {"http://h/data/list.txt?v=2", "list.txt?v=2"},
               {"http://h/data/", "SONGLOCAL_KEY"},
               {"http://h/data/..", "SONGLOCAL_KEY"},
               {"http://h/.", "SONGLOCAL_KEY"},
               {"http://h/a\\..\\b", "SONGLOCAL_KEY"},
               {"", "SONGLOCAL_KEY"}};
  for (const auto& c : cases) EXPECT_EQ(SongCatalogue::CatalogueFileName(c.url), c.name) << c.url;
}

// Each row carries an edge case. Song 3 has two artists and two tabs; song 5 has spaces around its
// author, no genre, and does not name "hot" although the fixture's tab lists it; song 7 matches
// "pop" only as part of a longer genre.
const char* kCatalogue =
    "id\tsongName\tauthor\tgenres\ttypeData\ttypeValue\tlocation\turlMidiFile\n"
    "3\tThree\tAnn ft. Bob\tpop\tfree\t0\thot,vocal\tm3.mid\n"
    "5\tFive\t Bob ft. Ann \t\tdiamond\t20\tvocal\tm5.mid\n"
    "7\tSeven\tCid\tpop rock\tfree\t0\tpiano\tm7.mid\n";

class SongCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AppInfo::SetDataFolder(dir.string());
    // "other" has to be defined here for song 5, which has no genre, to show up in a genre list.
    catalogue._songGenreAssetData.songsGenreDefines = {{"pop", nullptr, {}}, {"other", nullptr, {}}};
    // 999 has no row in kCatalogue and has to drop out, and 5 before 3 is the reverse of the rows,
    // so a result of {5, 3} can only come from this list.
    tabs.tabs = {{"hot", {5, 999, 3}}};
  }
  // The data folder is static state, so without the reset the next test would start with this
  // one's folder.
  void TearDown() override { engine::AppInfo::Reset(); }
  testsupport::ScratchFolder scratch;
  // Bound to the path inside scratch, so scratch must stay declared above it: members are
  // initialised in declaration order.
  const std::filesystem::path& dir = scratch.path();
  SongCatalogue catalogue;
  game::TabConfig tabs;
};

TEST_F(SongCatalogueTest, DownloadedTextFillsSongsArtistsGenresAndTabs) {
  catalogue.ParseSongData("list.txt", std::string(kCatalogue), tabs);
  ASSERT_EQ(catalogue.songs.size(), 3u);
  std::vector<std::string> artists;
  for (const auto& a : catalogue.Artist()) artists.push_back(a.artistName);
  // Authors are split at "ft.", trimmed and merged: "Ann ft. Bob", " Bob ft. Ann " and "Cid" name
  // five artists, of which three differ.
  EXPECT_EQ(artists, (std::vector<std::string>{"Ann", "Bob", "Cid"}));

  EXPECT_EQ(Ids(catalogue.SongGenreInfosList()[0].songs), (std::vector<int>{3, 7}));  // "pop" in "pop rock"
  EXPECT_EQ(Ids(catalogue.SongGenreInfosList()[1].songs), (std::vector<int>{5}));     // empty genres: "other"

  // Tabs come in order of first appearance in the rows: song 3 brings hot and vocal, song 5
  // repeats vocal, song 7 adds piano.
  EXPECT_EQ(catalogue.GetAllLocationSong(), (std::vector<std::string>{"hot", "vocal", "piano"}));
  EXPECT_EQ(Ids(*catalogue.GetSongDataWithLocation("hot")), (std::vector<int>{5, 3}));  // the tab's order
  // The configuration has no "vocal" tab, so its songs follow the rows.
  EXPECT_EQ(Ids(*catalogue.GetSongDataWithLocation("vocal")), (std::vector<int>{3, 5}));
  // Tab names are case-sensitive, and an unknown one gives null instead of an empty list, so
  // callers have to check before dereferencing.
  EXPECT_EQ(catalogue.GetSongDataWithLocation("Hot"), nullptr);
  EXPECT_EQ(catalogue.GetSongModelWithId(7)->songName, "Seven");
  EXPECT_EQ(catalogue.GetSongModelWithId(8), nullptr);
  EXPECT_EQ(Ids(catalogue.GetNotPlayedSongs()), (std::vector<int>{3, 5, 7}));  // no player record yet
  EXPECT_TRUE(std::filesystem::exists(dir / "list.txt"));
}

TEST_F(SongCatalogueTest, ThePlayersOwnSongsAreFoundByIdAndListedUnderTheirTab) {
  SongDataModel own;
  own.id = 1'500'000'000;
  own.songName = "Mine";
  own.location = {"MySongs"};
  // The returned pointer is the catalogue's own record, not the local one; the checks below
  // compare addresses to show that it does not move.
  const SongDataModel* added = catalogue.AddMySong(own);
  // A catalogue read after the songs were added keeps them, and their records stay where they were.
  catalogue.ParseSongData("list.txt", std::string(kCatalogue), tabs);
  EXPECT_EQ(catalogue.GetSongModelWithId(own.id), added);
  EXPECT_EQ(Ids(*catalogue.GetSongDataWithLocation("MySongs")), (std::vector<int>{own.id}));
  // Adding a second song must not relocate the first. Records held by value in a growing vector
  // would move here and leave the pointer dangling.
  own.id += 1;
  catalogue.AddMySong(own);
  EXPECT_EQ(catalogue.GetSongModelWithId(own.id - 1), added);
  EXPECT_TRUE(catalogue.RemoveMySong(own.id - 1));
  // Removing an id that is already gone reports false. The removed record's pointer is not used
  // from here on.
  EXPECT_FALSE(catalogue.RemoveMySong(own.id - 1));
  EXPECT_EQ(catalogue.GetSongModelWithId(own.id - 1), nullptr);
  EXPECT_EQ(Ids(*catalogue.GetSongDataWithLocation("MySongs")), (std::vector<int>{own.id}));
  EXPECT_EQ(catalogue.GetSongModelWithId(7)->songName, "Seven");
}

// The saved list holds parsed records, not the downloaded text. Reading it back rebuilds the tab
// lists but leaves the artists and the genre lists empty.
TEST_F(SongCatalogueTest, OfflineReadUsesTheSavedListAsItWasSaved) {
  catalogue.ParseSongData("list.txt", std::string(kCatalogue), tabs);
  SongCatalogue offline;
  offline._songGenreAssetData.songsGenreDefines = {{"pop", nullptr, {}}};
  // A different built-in list, so that falling back to it would show as one song instead of three.
  offline.songTxt = "id\n99\n";
  offline.ParseSongData("list.txt", std::nullopt, tabs);
  ASSERT_EQ(offline.songs.size(), 3u);
  // Song 5 came without a genre; "other" was filled in while the text was parsed and was saved
  // that way.
  EXPECT_EQ(offline.songs[1].genres, "other");
  EXPECT_EQ(offline.songs[2].location, std::vector<std::string>{"piano"});
  EXPECT_TRUE(offline.Artist().empty());
  EXPECT_TRUE(offline.SongGenreInfosList()[0].songs.empty());
  EXPECT_EQ(Ids(*offline.GetSongDataWithLocation("hot")), (std::vector<int>{5, 3}));
}

TEST_F(SongCatalogueTest, DamagedSavedListIsMovedAsideAndTheBuiltInCopyServes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "list.txt") << "{ not a saved list";
  catalogue.songTxt = "id\tsongName\n99\tBuilt in\n";
  // Must exist before the read, because it is meant to catch the lines logged during it.
  engine::LogCapture log;
  catalogue.ParseSongData("list.txt", std::nullopt, tabs);
  ASSERT_EQ(catalogue.songs.size(), 1u);
  EXPECT_EQ(catalogue.songs[0].id, 99);
  EXPECT_FALSE(std::filesystem::exists(dir / "list.txt"));  // built-in copies are not saved
  // The name of the moved file goes on after "damaged-", so the files are counted by prefix.
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("list.txt.damaged-")) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_GE(log.Count("cannot be read", engine::LogLevel::Error), 1);
}

TEST_F(SongCatalogueTest, DownloadThatHoldsNoSongKeepsTheSavedOrBuiltInList) {
  // The binary reply is built with an explicit length of 6 because it contains zero bytes, at
  // which a plain C string would end.
  const std::pair<const char*, std::string> replies[] = {
      {"header only", "id\tsongName\n"},
      {"an error page", "<html><body>502 Bad Gateway</body></html>"},
      {"binary", std::string("\x1f\x8b\x08\0\0\0", 6)},
      {"blank lines", "\n\n\n"}};
  for (const auto& [name, reply] : replies) {
    // Starts each reply from an empty folder, so a list left by the previous round cannot make
    // this one pass.
    std::filesystem::remove_all(dir);
    catalogue.ParseSongData("list.txt", std::string(kCatalogue), tabs);  // the saved list
    engine::LogCapture log;
    catalogue.ParseSongData("list.txt", reply, tabs);
    EXPECT_EQ(Ids(catalogue.GetNotPlayedSongs()), (std::vector<int>{3, 5, 7})) << name;
    EXPECT_TRUE(log.Contains("holds no song")) << name;
    // Has no songTxt, so the three songs it finds can only come from the file on disk.
    SongCatalogue offline;
    offline.ParseSongData("list.txt", std::nullopt, tabs);
    EXPECT_EQ(offline.songs.size(), 3u) << name;  // the saved copy was not replaced

    // Second half of the round: with no saved list to keep, the same reply has to lead to songTxt.
    std::filesystem::remove_all(dir);
    SongCatalogue fresh;
    fresh.songTxt = "id\tsongName\n99\tBuilt in\n";
    fresh.ParseSongData("list.txt", reply, tabs);
    ASSERT_EQ(fresh.songs.size(), 1u) << name;
    EXPECT_EQ(fresh.songs[0].id, 99) << name;
    EXPECT_FALSE(std::filesystem::exists(dir / "list.txt")) << name;
  }
}

TEST_F(SongCatalogueTest, BuiltInItemNamedLikeTheCatalogueWinsOverTheLastResortText) {
  engine::Engine::Reset();
  // The loader is not handed to the catalogue, which finds it through the engine; hence the engine
  // reset before and after.
  auto* loader = engine::GameObject::Create("XLoader")->AddComponent<game::XLoader>();
  loader->embedItems = {{"list.txt", "", game::TextAsset{"", {'i', 'd', '\n', '4', '2', '\n'}}}};
  catalogue.songTxt = "id\n99\n";
  catalogue.ParseSongData("list.txt", std::nullopt, tabs);
  ASSERT_EQ(catalogue.songs.size(), 1u);
  EXPECT_EQ(catalogue.songs[0].id, 42);
  // No built-in item has this name, so songTxt serves and the id changes from 42 to 99.
  catalogue.ParseSongData("other.txt", std::nullopt, tabs);
  EXPECT_EQ(catalogue.songs[0].id, 99);
  // The fixture's TearDown resets only AppInfo, so the loader and its item would otherwise stay
  // for later tests.
  engine::Engine::Reset();
}

TEST_F(SongCatalogueTest, EmptyTextGivesAnEmptyCatalogue) {
  catalogue.ParseSongData(SongCatalogue::SONGLOCAL_KEY, std::string("id\tsongName\n"), tabs);
  EXPECT_TRUE(catalogue.songs.empty());
  EXPECT_TRUE(catalogue.GetAllLocationSong().empty());
  // The "hot" tab is configured with three ids, but none of them has a song, so the tab gets no
  // entry.
  EXPECT_TRUE(catalogue.songLocationMapper.empty());
}

}  // namespace

// A developer's catalogue: one that reads replaces the songs in play (not saved, the old records
// still readable through pointers taken before); one that does not read says why and changes nothing.
TEST_F(SongCatalogueTest, ReplacingFromATableKeepsTheOldCatalogueWhenItDoesNotRead) {
  catalogue.ParseSongData("list.txt", std::string(kCatalogue), tabs);
  const SongDataModel* shownBefore = catalogue.GetSongModelWithId(5);
  const std::filesystem::file_time_type saved = std::filesystem::last_write_time(dir / "list.txt");
  // Three ways to hold no song: no text, text that is no table, and a proper header whose only row
  // has an empty id.
  for (const std::string bad : {"", "<html><body>Not found</body></html>", "id\tsongName\n\tNo id\n"}) {
    EXPECT_FALSE(catalogue.ReplaceFromTable(bad, tabs).empty()) << bad;
    EXPECT_EQ(catalogue.songs.size(), 3u) << bad;
    EXPECT_EQ(catalogue.GetSongModelWithId(5), shownBefore) << bad;
    EXPECT_EQ(catalogue.Artist().size(), 3u) << bad;
  }
  // An empty string means success; otherwise the returned text is the reason. The tab "new" exists
  // only in these rows, not in the configuration.
  EXPECT_EQ(catalogue.ReplaceFromTable("id\tsongName\tlocation\n11\tEleven\thot\n12\tTwelve\tnew\n", tabs),
            "");
  EXPECT_EQ(Ids(*catalogue.GetSongDataWithLocation("new")), (std::vector<int>{12}));
  EXPECT_EQ(catalogue.GetSongModelWithId(5), nullptr);
  EXPECT_EQ(shownBefore->songName, "Five");  // a cell built before the reload reads its record safely
  EXPECT_EQ(std::filesystem::last_write_time(dir / "list.txt"), saved);
}
