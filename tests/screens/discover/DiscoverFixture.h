/*
 * Gives the discover tests their world: a player whose record they can write to, and services
 * whose catalogue they fill with a table of songs. SetUp creates both objects and leaves raw
 * pointers to them in record and services. Catalogue writes through services, so it can be called
 * only after SetUp; a derived fixture that overrides SetUp calls this one first. TearDown resets
 * the engine, after which neither pointer may be used.
 */
#pragma once
// A small catalogue and player record for the discover tests, on a clean engine.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/ui/FontLibrary.h"
#include "player/UserDataHelper.h"
#include "session/services/GameServices.h"
#include "tests/support/CleanEngineTest.h"

namespace game {

class DiscoverFixture : public testsupport::CleanEngineTest {
 protected:
  // The defaults let a table row stop after the author: such a song is free, untagged and
  // classical.
  struct Song {
    int id;
    const char* name;
    const char* author;
    const char* type = "free";
    int price = 0;
    const char* tag = "";
    const char* genres = "classical";
  };

  void SetUp() override {
    CleanEngineTest::SetUp();
    engine::Settings::Close();
    auto* helper = engine::GameObject::Create("Player")->AddComponent<UserDataHelper>();
    helper->user_data = std::make_shared<UserDataModel>();
    // The helper's shared pointer owns the record; this is only a view of it.
    record = helper->user_data.get();
    services = engine::GameObject::Create("Services")->AddComponent<GameServices>();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::FontLibrary::Clear();
  }
  // The catalogue's songs, its artists (each author once, in order) and the given genres.
  void Catalogue(const std::vector<Song>& songs, const std::vector<std::string>& genres = {}) {
    SongCatalogue& c = services->catalogue;
    for (const Song& s : songs) {
      SongDataModel& song = c.songs.emplace_back(s.id, s.name, s.author, s.type, s.price, "hot", "a.mid", "");
      song.tag = s.tag;
      song.genres = s.genres;
      // Keeps the first mention of each author, so artists stand in the order of their first
      // songs.
      if (std::none_of(c.artist.begin(), c.artist.end(),
                       [&](const ArtistInfo& a) { return a.artistName == s.author; }))
        c.artist.push_back({s.author});
    }
    for (const std::string& genre : genres) {
      // Genres are filled after the last song is in, because they store pointers to the
      // catalogue's songs, which adding more could move. A genre no song mentions still gets an
      // entry, with an empty list.
      SongGenreInfo info{genre, nullptr, {}};
      for (const SongDataModel& song : c.songs)
        if (song.genres->find(genre) != std::string::npos) info.songs.push_back(&song);
      c._songGenreAssetData.songsGenreDefines.push_back(info);
    }
  }
  // Song ids of a list of catalogue songs.
  static std::vector<int> Ids(const std::vector<const SongDataModel*>& songs) {
    std::vector<int> ids;
    for (const SongDataModel* s : songs) ids.push_back(s->id);
    return ids;
  }

  UserDataModel* record = nullptr;
  GameServices* services = nullptr;
};

}  // namespace game
