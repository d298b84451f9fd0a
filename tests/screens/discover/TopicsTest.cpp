/*
 * Asks the topics behind the discover strips for their data directly, without building the screen.
 * The fixture supplies five songs and five genres, and the tests write plays, purchases and
 * favourites into the player's record. Each topic is created on an object of its own and its
 * answer is reduced to ids or names, so that order as well as content can be compared. A count
 * limits the answer, and -1 asks for everything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/RandomSource.h"
#include "screens/discover/ArtistByDayTopic.h"
#include "screens/discover/PopularSongTopic.h"
#include "screens/discover/RecentlyPlayedTopic.h"
#include "screens/discover/SongGenreTopic.h"
#include "screens/discover/SongModelDiscoverTopic.h"
#include "screens/discover/UnlockedSongTopic.h"
#include "screens/discover/YourFavoriteSongsTopic.h"
#include "tests/screens/discover/DiscoverFixture.h"

namespace game {
namespace {

class TopicsTest : public DiscoverFixture {
 protected:
  void SetUp() override {
    DiscoverFixture::SetUp();
    // Types and tags are mixed so that the topics pick different songs: 1 and 3 are free and
    // untagged, 2 and 5 cost diamonds and are hot, 4 is paid by ads and new.
    Catalogue({{1, "One", "Ann", "free", 0, ""},
               {2, "Two", "Bob", "diamond", 50, "hot"},
               {3, "Three", "Cy", "free", 0, ""},
               {4, "Four", "Dee", "ads", 0, "new"},
               {5, "Five", "Eve", "diamond", 80, "hot"}},
              {"classical", "folk", "holiday", "ragtime", "romantic"});
  }
  template <class Topic>
  Topic* Make() {
    return engine::GameObject::Create("Topic")->AddComponent<Topic>();
  }
  // Makes a new topic for each call, so no case sees what an earlier one left behind. A topic that
  // returns no value at all makes value() throw, which fails the test.
  template <class Topic>
  std::vector<int> Songs(int count) {
    return Ids(Make<Topic>()->GetData(count).value());
  }
};

TEST_F(TopicsTest, EachSongTopicTakesItsSongsInItsOrder) {
  // The last number of a record decides how recent it is: 300, 200, 100 and 50 put the songs in
  // the order 1, 99, 3, 2.
  record->song_data = {{3, 0, 1, 0, 100}, {1, 0, 2, 0, 300}, {99, 0, 0, 0, 200}, {2, 0, 0, 0, 50}};
  // Song 5 is bought and costs diamonds; song 1 is bought and also free, which is why it can turn
  // up twice among the unlocked ones.
  record->song_buy = {5, 1};
  record->list_song_favorites = std::vector<int>{4, 1, 3};
  struct Case {
    const char* topic;
    // The topic's type is fixed inside each lambda, so topics of different classes fit into one
    // table.
    std::function<std::vector<int>(int)> songs;
    int count;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"base", [&](int n) { return Songs<SongModelDiscoverTopic>(n); }, 3, {1}},
      {"popular", [&](int n) { return Songs<PopularSongTopic>(n); }, 2, {2, 4}},
      {"popular, all", [&](int n) { return Songs<PopularSongTopic>(n); }, 0, {2, 4, 5}},
      // Newest first; the first two records are 1 and 99, and 99 is not in the catalogue.
      {"recent", [&](int n) { return Songs<RecentlyPlayedTopic>(n); }, 2, {1}},
      {"recent, all", [&](int n) { return Songs<RecentlyPlayedTopic>(n); }, -1, {1, 3, 2}},
      // Bought ones in catalogue order, then free ones up to the count: 1 is both.
      {"unlocked", [&](int n) { return Songs<UnlockedSongTopic>(n); }, 4, {1, 5, 1, 3}},
      {"unlocked, more bought than asked", [&](int n) { return Songs<UnlockedSongTopic>(n); }, 1, {1, 5}},
      {"unlocked, all", [&](int n) { return Songs<UnlockedSongTopic>(n); }, -1, {1, 5, 1, 3}},
      // The first two favourites (4 and 1), in catalogue order.
      {"favourites", [&](int n) { return Songs<YourFavoriteSongsTopic>(n); }, 2, {1, 4}},
      {"favourites, all", [&](int n) { return Songs<YourFavoriteSongsTopic>(n); }, -1, {1, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.songs(c.count), c.expected) << c.topic << " " << c.count;

  // Must come after the cases: the record was written as 3, 1, 99, 2, and asking for the recent
  // songs sorted it in place.
  std::vector<int> order;
  for (const UserDataSong& s : record->song_data) order.push_back(s.id);
  EXPECT_EQ(order, (std::vector<int>{1, 99, 3, 2})) << "the record itself is ordered newest first";
  // A player without any list of favourites gets an empty strip, not an error.
  record->list_song_favorites.reset();
  EXPECT_EQ(Songs<YourFavoriteSongsTopic>(3), std::vector<int>{});
}

TEST_F(TopicsTest, GenresComeInListOrder_ArtistsAtRandomUnlessAllAreAsked) {
  auto* genres = Make<SongGenreTopic>();
  EXPECT_EQ(genres->GetData(2)->size(), 2u);
  EXPECT_EQ(genres->GetData(2)->back().genreName, "folk");
  EXPECT_EQ(genres->GetData(-1)->size(), 5u);

  auto* artists = Make<ArtistByDayTopic>();
  std::vector<std::string> all;
  // Kept in a variable because a range-for over value() of a temporary would walk a vector that is
  // already destroyed.
  const std::vector<ArtistInfo> everyArtist = artists->GetData(-1).value();
  for (const ArtistInfo& a : everyArtist) all.push_back(a.artistName);
  EXPECT_EQ(all, (std::vector<std::string>{"Ann", "Bob", "Cy", "Dee", "Eve"}));
  // A fixed seed makes the picks the same on each run.
  engine::RandomSource::Seed(7);
  std::set<std::vector<std::string>> picks;
  for (int fill = 0; fill < 10; ++fill) {
    std::vector<std::string> names;
    const std::vector<ArtistInfo> picked = artists->GetData(3).value();
    for (const ArtistInfo& a : picked) names.push_back(a.artistName);
    // A set drops repeats, so a size of 3 proves that no artist was picked twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u) << "three different artists";
    picks.insert(names);
  }
  // Lists are compared with their order, so the same three artists in another order count as a
  // different pick.
  EXPECT_GT(picks.size(), 1u) << "the strip changes from fill to fill";
}

}  // namespace
}  // namespace game
