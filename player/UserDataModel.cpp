#include "player/UserDataModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <type_traits>

#include "data/storage/MainThread.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/JsonFields.h"
#include "player/UserDataHelper.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// Ticks from 0001-01-01 to 1970-01-01 (719162 days of 864000000000 ticks).
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
// An hour: far beyond any tap's error, well inside a float.
constexpr double kMaxTimingMs = 3.6e6;

void SaveRecord() {
  if (UserDataHelper::instance) UserDataHelper::instance->SaveLocal();
}

// The field lists of the saved form, each written once, in the order the file and the server keep.
template <class Self, class F>
void ForEachField(Self& p, F&& f) requires std::is_same_v<std::remove_const_t<Self>, UserProfile> {
  f("facebook_id", p.facebook_id);
  f("facebook_name", p.facebook_name);
  f("email", p.email);
  f("device_model", p.device_model);
  f("push_id", p.push_id);
  f("device_id", p.device_id);
  f("device_os", p.device_os);
  f("appleID", p.appleID);
  f("appleName", p.appleName);
}

template <class Self, class F>
void ForEachField(Self& s, F&& f) requires std::is_same_v<std::remove_const_t<Self>, UserDataSong> {
  f("id", s.id);
  f("score", s.score);
  f("star", s.star);
  f("total_tile", s.total_tile);
  f("lastTimePlayed", s.lastTimePlayed);
  f("hit_taps", s.hit_taps);
  f("hit_mean_ms", s.hit_mean_ms);
  f("hit_spread_ms", s.hit_spread_ms);
}

template <class Self, class F>
void ForEachField(Self& r, F&& f) requires std::is_same_v<std::remove_const_t<Self>, UserDataModel> {
  f("facebook_id", r.facebook_id);
  f("facebook_name", r.facebook_name);
  f("profile", r.profile);
  f("device_sync_name", r.device_sync_name);
  f("email", r.email);
  f("diamond", r.diamond);
  f("total_tile", r.total_tile);
  f("exp", r.exp);
  f("song_data", r.song_data);
  f("song_buy", r.song_buy);
  f("song_unlock_with_ads", r.song_unlock_with_ads);
  f("list_unlock_instruments", r.list_unlock_instruments);
  f("list_song_favorites", r.list_song_favorites);
  f("index_update", r.index_update);
  f("total_free_revive", r.total_free_revive);
  f("total_ranking", r.total_ranking);
  f("total_star", r.total_star);
  f("total_crown", r.total_crown);
}

template <class T>
Json WriteObject(const T& record);
template <class T>
void ReadObject(const Json& json, T& record);

// How each kind of member is written: plain values as they are; a list that is not there yet as [].
template <class V>
Json WriteValue(const V& value) {
  return Json(value);
}
Json WriteValue(const std::optional<std::vector<int>>& list) {
  return list ? Json(*list) : Json::array();
}
Json WriteValue(const UserProfile& profile) {
  return WriteObject(profile);
}
Json WriteValue(const std::vector<UserDataSong>& songs) {
  Json array = Json::array();
  for (const auto& s : songs) array.push_back(WriteObject(s));
  return array;
}

// How each kind of member is read from a value that is there and not null. A plain value of the
// wrong type is an error; a profile that is not an object or a song list that is not an array is
// passed over, the field keeping what it had.
template <class V>
void ReadValue(const Json& json, V& value) {
  json.get_to(value);
}
// A list of song ids: a number that is no id (a fraction, -1, 1e30) is left out, logged, so the
// rest of the list is kept; anything but a number is a damaged record.
void ReadValue(const Json& json, std::vector<int>& list) {
  if (!json.is_array()) throw Json::type_error::create(302, "a list of ids is not an array", &json);
  list.clear();
  for (const Json& entry : json) {
    if (!entry.is_number()) throw Json::type_error::create(302, "an id is not a number", &entry);
    const Json holder = {{"id", entry}};
    if (const int id = engine::ReadCounter<int>(holder, "id", -1, 0); id >= 0) list.push_back(id);
  }
}
// A timing figure in milliseconds: one no tap can have (1e30, beyond a float) keeps the field's
// new-record value, logged, so it is never shown as "inf ms".
void ReadValue(const Json& json, float& value) {
  const double read = json.get<double>();
  if (std::isfinite(read) && std::fabs(read) <= kMaxTimingMs) {
    value = static_cast<float>(read);
    return;
  }
  engine::Log::Warning("UserDataModel: a timing figure of " + json.dump() + " ms is left out");
}
void ReadValue(const Json& json, std::optional<std::vector<int>>& list) {
  ReadValue(json, list.emplace());
}
void ReadValue(const Json& json, UserProfile& profile) {
  if (!json.is_object()) return;
  profile = UserProfile{};
  ReadObject(json, profile);
}
void ReadValue(const Json& json, std::vector<UserDataSong>& songs) {
  if (!json.is_array()) return;
  songs.clear();
  for (const auto& entry : json) ReadObject(entry, songs.emplace_back());
}

template <class T>
Json WriteObject(const T& record) {
  Json json = Json::object();
  ForEachField(record, [&json](const char* name, const auto& value) { json[name] = WriteValue(value); });
  return json;
}

// Every whole number in the record counts something (diamonds, tiles, experience, ticks, ids), so
// none is negative, and each must leave room for the game to add to it. One outside that range
// (-5 diamonds, 1e30 experience) keeps the field's new-record value, logged.
template <class T>
void ReadObject(const Json& json, T& record) {
  ForEachField(record, [&json](const char* name, auto& value) {
    if (!json.is_object()) return;
    using V = std::remove_cvref_t<decltype(value)>;
    const auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    if constexpr (std::is_integral_v<V>) {
      if (it->is_number()) {
        value = engine::ReadCounter<V>(json, name, value, 0);
        return;
      }
    }
    ReadValue(*it, value);  // a text where a number belongs is a damaged record
  });
}

bool Contains(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// On a later frame, so the code that built the record (such as a backend reply handler, which
// compares device names) still sees the value it was built with.
static std::shared_ptr<UserDataModel> QueueDeviceStamp(std::shared_ptr<UserDataModel> record) {
  std::weak_ptr<UserDataModel> weak = record;
  MainThread::Do([weak] {
    if (auto alive = weak.lock()) alive->device_sync_name = engine::AppInfo::DeviceId();
  });
  return record;
}

std::shared_ptr<UserDataModel> UserDataModel::Create() {
  return QueueDeviceStamp(std::make_shared<UserDataModel>());
}

std::shared_ptr<UserDataModel> UserDataModel::FromReply(const nlohmann::ordered_json& json) {
  return QueueDeviceStamp(std::make_shared<UserDataModel>(FromJson(json)));
}

UserDataModel UserDataModel::FromJson(const nlohmann::ordered_json& json) {
  UserDataModel record;
  record.ReadFields(json);
  return record;
}

void UserDataModel::ReadFields(const nlohmann::ordered_json& json) {
  if (!json.is_object())
    throw nlohmann::json::type_error::create(302, "player record is not an object", &json);
  ReadObject(json, *this);
}

nlohmann::ordered_json UserDataModel::ToJson() const {
  return WriteObject(*this);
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

void UserDataModel::SetBestRunTiming(int id, int taps, float meanMs, float spreadMs) {
  auto it =
      std::find_if(song_data.begin(), song_data.end(), [id](const UserDataSong& s) { return s.id == id; });
  if (it == song_data.end()) return;
  it->hit_taps = taps;
  it->hit_mean_ms = meanMs;
  it->hit_spread_ms = spreadMs;
  SaveRecord();
}

void UserDataModel::BuySong(int idSong, int price) {
  if (Contains(song_buy, idSong)) return;
  diamond -= price;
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
