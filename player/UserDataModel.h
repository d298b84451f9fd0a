#pragma once
// The player record: diamonds, experience, per-song bests, purchases, favourites, free revives and
// the linked account. Owned by UserDataHelper; every change that matters is saved through it.
// Fields are declared in the order of the exchanged JSON form (18 keys).
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "player/FBProfile.h"
#include "player/UserDataSong.h"
#include "player/UserProfile.h"

namespace game {

class UserDataModel {
 public:
  std::string facebook_id;
  std::string facebook_name;
  UserProfile profile;
  std::string device_sync_name;
  std::string email;
  int diamond = 10;
  int total_tile = 0;
  std::int64_t exp = 0;
  std::vector<UserDataSong> song_data;
  std::vector<int> song_buy;
  std::optional<std::vector<int>> song_unlock_with_ads;  // carried, never used
  std::vector<std::string> list_unlock_instruments;
  std::optional<std::vector<int>> list_song_favorites;  // created on first use
  int index_update = 0;
  int total_free_revive = 1;
  std::int64_t total_ranking = 0;
  int total_star = 0;
  int total_crown = 0;
  // Not serialised: every load starts with the piano and no trial instrument.
  std::string current_instrument = "piano";
  std::string instrument_with_ads;

  // A new record: queues a main-thread task that stamps this
  // device's identifier into device_sync_name on a later frame, so the code that built it still sees
  // the value it was built with.
  static std::shared_ptr<UserDataModel> Create();
  // A record read back from the local save keeps its stored device name; a missing key keeps the
  // default of a new record. Throws nlohmann::json::exception on a value of the wrong type.
  static UserDataModel FromJson(const nlohmann::ordered_json& json);
  // A record read from a backend reply: read like the file, and stamped with this device's
  // identifier on a later frame like a new record. Throws as FromJson does.
  static std::shared_ptr<UserDataModel> FromReply(const nlohmann::ordered_json& json);
  static constexpr const char* kObjectType = "UserDataModel";

  // The exchanged form: 18 keys in declaration order; absent lists as [].
  nlohmann::ordered_json ToJson() const;

  // Favourites (saved).
  void AddSongFavorite(int songId);
  void RemoveSongFavorite(int songId);
  bool IsFavoriteSong(int songId) const;

  // Keeps the best score's result, stamps the finish time, saves.
  void UpdateSongPlayed(int id, int score, int star, int totalTile);
  // The timing of the song's best run beside its best score (saved); nothing for a song never finished.
  void SetBestRunTiming(int id, int taps, float meanMs, float spreadMs);
  // Takes the price and adds the song as one change with one save; a song owned already costs nothing.
  void BuySong(int idSong, int price = 0);
  void BuyInstrument(const std::string& id);  // the caller saves after paying
  void InstrumentSelect(const std::string& id);

  const UserDataSong* GetSongPlayed(int id) const;
  bool HasPlayed(int songId) const;
  int GetTotalSongPlayed() const;
  float TranslateEXPToLevel() const;
  std::int64_t GetTotalRanking() const;
  bool isSongBought(int id) const;
  bool isInstrumentBought(const std::string& id) const;

  void AppendDataFacebook(const FBProfile* fbProfile);
  void UnlinkFB();

  // Current UTC time as 100 ns ticks since 0001-01-01 00:00.
  static std::int64_t NowTicks();

 private:
  void ReadFields(const nlohmann::ordered_json& json);
};

}  // namespace game
