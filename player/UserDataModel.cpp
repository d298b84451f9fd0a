#include "player/UserDataModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "data/storage/MainThread.h"
#include "platform/storage/AppInfo.h"
#include "player/UserDataHelper.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// Ticks from 0001-01-01 to 1970-01-01 (719162 days of 864000000000 ticks).
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

void SaveRecord() {
  if (UserDataHelper::instance) UserDataHelper::instance->SaveLocal();
}

template <class T>
void ReadKey(const Json& json, const char* key, T& field) {
  if (auto it = json.find(key); it != json.end() && !it->is_null()) field = it->get<T>();
}

template <class T>
void ReadKey(const Json& json, const char* key, std::optional<T>& field) {
  if (auto it = json.find(key); it != json.end() && !it->is_null()) field = it->get<T>();
}

Json ProfileToJson(const UserProfile& p) {
  return Json{{"facebook_id", p.facebook_id},
              {"facebook_name", p.facebook_name},
              {"email", p.email},
              {"device_model", p.device_model},
              {"push_id", p.push_id},
              {"device_id", p.device_id},
              {"device_os", p.device_os},
              {"appleID", p.appleID},
              {"appleName", p.appleName}};
}

UserProfile ProfileFromJson(const Json& json) {
  UserProfile p;
  ReadKey(json, "facebook_id", p.facebook_id);
  ReadKey(json, "facebook_name", p.facebook_name);
  ReadKey(json, "email", p.email);
  ReadKey(json, "device_model", p.device_model);
  ReadKey(json, "push_id", p.push_id);
  ReadKey(json, "device_id", p.device_id);
  ReadKey(json, "device_os", p.device_os);
  ReadKey(json, "appleID", p.appleID);
  ReadKey(json, "appleName", p.appleName);
  return p;
}

Json SongToJson(const UserDataSong& s) {
  return Json{{"id", s.id},
              {"score", s.score},
              {"star", s.star},
              {"total_tile", s.total_tile},
              {"lastTimePlayed", s.lastTimePlayed}};
}

UserDataSong SongFromJson(const Json& json) {
  UserDataSong s;
  ReadKey(json, "id", s.id);
  ReadKey(json, "score", s.score);
  ReadKey(json, "star", s.star);
  ReadKey(json, "total_tile", s.total_tile);
  ReadKey(json, "lastTimePlayed", s.lastTimePlayed);
  return s;
}

template <class T>
Json ListToJson(const std::optional<std::vector<T>>& list) {
  return list ? Json(*list) : Json::array();
}

bool Contains(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

std::shared_ptr<UserDataModel> UserDataModel::Create() {
  auto record = std::make_shared<UserDataModel>();
  std::weak_ptr<UserDataModel> weak = record;
  // On a later frame, so the code that built the record (such as a backend reply handler, which
  // compares device names) still sees the value it was built with.
  MainThread::Do([weak] {
    if (auto alive = weak.lock()) alive->device_sync_name = engine::AppInfo::DeviceId();
  });
  return record;
}

UserDataModel UserDataModel::FromJson(const nlohmann::ordered_json& json) {
  UserDataModel record;
  record.ReadFields(json);
  return record;
}

void UserDataModel::ReadFields(const nlohmann::ordered_json& json) {
  if (!json.is_object())
    throw nlohmann::json::type_error::create(302, "player record is not an object", &json);
  ReadKey(json, "facebook_id", facebook_id);
  ReadKey(json, "facebook_name", facebook_name);
  if (auto it = json.find("profile"); it != json.end() && it->is_object()) profile = ProfileFromJson(*it);
  ReadKey(json, "device_sync_name", device_sync_name);
  ReadKey(json, "email", email);
  ReadKey(json, "diamond", diamond);
  ReadKey(json, "total_tile", total_tile);
  ReadKey(json, "exp", exp);
  if (auto it = json.find("song_data"); it != json.end() && it->is_array()) {
    song_data.clear();
    for (const auto& entry : *it) song_data.push_back(SongFromJson(entry));
  }
  ReadKey(json, "song_buy", song_buy);
  ReadKey(json, "song_unlock_with_ads", song_unlock_with_ads);
  ReadKey(json, "list_unlock_instruments", list_unlock_instruments);
  ReadKey(json, "list_song_favorites", list_song_favorites);
  ReadKey(json, "index_update", index_update);
  ReadKey(json, "total_free_revive", total_free_revive);
  ReadKey(json, "total_ranking", total_ranking);
  ReadKey(json, "total_star", total_star);
  ReadKey(json, "total_crown", total_crown);
}

nlohmann::ordered_json UserDataModel::ToJson() const {
  Json songs = Json::array();
  for (const auto& s : song_data) songs.push_back(SongToJson(s));
  Json json = Json::object();
  json["facebook_id"] = facebook_id;
  json["facebook_name"] = facebook_name;
  json["profile"] = ProfileToJson(profile);
  json["device_sync_name"] = device_sync_name;
  json["email"] = email;
  json["diamond"] = diamond;
  json["total_tile"] = total_tile;
  json["exp"] = exp;
  json["song_data"] = std::move(songs);
  json["song_buy"] = song_buy;
  json["song_unlock_with_ads"] = ListToJson(song_unlock_with_ads);
  json["list_unlock_instruments"] = list_unlock_instruments;
  json["list_song_favorites"] = ListToJson(list_song_favorites);
  json["index_update"] = index_update;
  json["total_free_revive"] = total_free_revive;
  json["total_ranking"] = total_ranking;
  json["total_star"] = total_star;
  json["total_crown"] = total_crown;
  return json;
}

void UserDataModel::AddSongFavorite(int songId) {
  if (!list_song_favorites) list_song_favorites.emplace();
  list_song_favorites->push_back(songId);
  SaveRecord();
}

void UserDataModel::RemoveSongFavorite(int songId) {
  if (!list_song_favorites) return;
  auto it = std::find(list_song_favorites->begin(), list_song_favorites->end(), songId);
  if (it != list_song_favorites->end()) list_song_favorites->erase(it);
  SaveRecord();
}

bool UserDataModel::IsFavoriteSong(int songId) const {
  return list_song_favorites && Contains(*list_song_favorites, songId);
}

void UserDataModel::UpdateSongPlayed(int id, int score, int star, int totalTile) {
  auto it =
      std::find_if(song_data.begin(), song_data.end(), [id](const UserDataSong& s) { return s.id == id; });
  if (it == song_data.end()) {
    song_data.push_back(UserDataSong{.id = id});
    it = std::prev(song_data.end());
  }
  if (it->score < score) {
    it->score = score;
    it->star = star;
    it->total_tile = totalTile;
  }
  it->lastTimePlayed = NowTicks();
  SaveRecord();
}

void UserDataModel::BuySong(int idSong) {
  if (Contains(song_buy, idSong)) return;
  song_buy.push_back(idSong);
  SaveRecord();
}

void UserDataModel::BuyInstrument(const std::string& id) {
  if (isInstrumentBought(id)) return;
  list_unlock_instruments.push_back(id);
}

void UserDataModel::InstrumentSelect(const std::string& id) {
  current_instrument = id;
}

const UserDataSong* UserDataModel::GetSongPlayed(int id) const {
  auto it =
      std::find_if(song_data.begin(), song_data.end(), [id](const UserDataSong& s) { return s.id == id; });
  return it == song_data.end() ? nullptr : &*it;
}

bool UserDataModel::HasPlayed(int songId) const {
  return GetSongPlayed(songId) != nullptr;
}

int UserDataModel::GetTotalSongPlayed() const {
  return static_cast<int>(song_data.size());
}

float UserDataModel::TranslateEXPToLevel() const {
  // Level L is reached at exp = 70 * L * (L - 1); computed in single precision on purpose.
  const float e = static_cast<float>(exp);
  return (std::sqrt(e / 70.0f * 4.0f + 1.0f) + 1.0f) * 0.5f;
}

std::int64_t UserDataModel::GetTotalRanking() const {
  std::int64_t crowns = 0;
  for (const auto& s : song_data)
    if (s.star >= 4) crowns += s.star - 3;
  return exp + 10000 * crowns;
}

bool UserDataModel::isSongBought(int id) const {
  return Contains(song_buy, id);
}

bool UserDataModel::isInstrumentBought(const std::string& id) const {
  if (id == "piano") return true;
  return std::find(list_unlock_instruments.begin(), list_unlock_instruments.end(), id) !=
         list_unlock_instruments.end();
}

void UserDataModel::AppendDataFacebook(const FBProfile* fbProfile) {
  if (!fbProfile) return;
  facebook_id = fbProfile->id;
  facebook_name = fbProfile->name;
  profile.facebook_id = fbProfile->id;
  profile.facebook_name = fbProfile->name;
  profile.email = fbProfile->email;
}

void UserDataModel::UnlinkFB() {
  facebook_id.clear();
  facebook_name.clear();
  profile.facebook_id.clear();
  profile.facebook_name.clear();
  profile.email.clear();
}

std::int64_t UserDataModel::NowTicks() {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochTicks + sinceEpoch * 10;
}

}  // namespace game
