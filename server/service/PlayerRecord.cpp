/*
 * Turns the JSON a game sends as its player record into the form the store keeps. NormaliseRecord
 * wraps the raw object in a Reader, whose getters give a fallback when Find returns nothing and
 * refuse bad input with a 400 that carries the key's dotted path. The results go key by key into
 * an ordered object. Songs also adds up stars and crowns in the PlayerCopy, so it has to run
 * before the ranking points are worked out. The object is dumped to text near the end, once the
 * totals are in it.
 */
#include "server/service/PlayerRecord.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "server/service/JsonFields.h"

namespace server {
namespace {

// Default ceiling of Count. Songs relies on it when it narrows a song id to int.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kCrownPoints = 10000;  // ranking points per crown
constexpr double kMaxTimingMs = 3.6e6;        // an hour: beyond any tap's error, as the game reads it

// Json keeps insertion order, so the order here is the key order of the stored profile.
constexpr const char* kProfileKeys[] = {"facebook_id", "facebook_name", "email",   "device_model", "push_id",
                                        "device_id",   "device_os",     "appleID", "appleName"};

// Holds a reference to the object, not a copy, so the JSON passed in must outlive the Reader.
// Nested readers extend the path, giving names such as "record.song_data[3].score" for errors.
class Reader {
 public:
  Reader(const Json& object, std::string name)
      : object_(RequireObject(object, name)), name_(std::move(name)) {}

  std::string Text(const char* key) const {
    const Json* value = Find(object_, key);
    return value ? ReadText(*value, Name(key)) : std::string();
  }
  // The range check covers sent values, 0 to max inclusive; the fallback is returned unchecked.
  std::int64_t Count(const char* key, std::int64_t fallback, std::int64_t max = kInt32Max) const {
    const Json* value = Find(object_, key);
    return value ? ReadInt(*value, Name(key), 0, max) : fallback;
  }
  // A tap-timing figure in milliseconds: a finite number within an hour either way.
  double Milliseconds(const char* key) const {
    const Json* value = Find(object_, key);
    if (value == nullptr) return 0.0;
    // is_number has to come first: get<double> on a text would throw the JSON library's own error
    // instead of a RequestError.
    if (!value->is_number() || !std::isfinite(value->get<double>()) ||
        std::fabs(value->get<double>()) > kMaxTimingMs)
      throw RequestError(400, Name(key) + " must be a number of milliseconds within an hour");
    return value->get<double>();
  }
  // Null means the key is absent. IdList and TextList turn that into an empty list, Songs into no
  // songs.
  const Json* Array(const char* key) const {
    const Json* value = Find(object_, key);
    if (value != nullptr && !value->is_array()) throw RequestError(400, Name(key) + " must be an array");
    return value;
  }
  // Builds a fresh array, so each element is checked and an error names its index. Repeated ids
  // are kept as sent, unlike in Songs.
  Json IdList(const char* key) const {
    Json list = Json::array();
    if (const Json* values = Array(key))
      for (std::size_t i = 0; i < values->size(); ++i)
        list.push_back(ReadInt((*values)[i], Name(key) + "[" + std::to_string(i) + "]", 0, kInt32Max));
    return list;
  }
  Json TextList(const char* key) const {
    Json list = Json::array();
    if (const Json* values = Array(key))
      for (std::size_t i = 0; i < values->size(); ++i)
        list.push_back(ReadText((*values)[i], Name(key) + "[" + std::to_string(i) + "]"));
    return list;
  }
  std::string Name(const char* key) const { return name_ + "." + key; }
  const Json& object() const { return object_; }

 private:
  // Declared before name_ and therefore initialised first: RequireObject still reads `name` before
  // the constructor moves it away.
  const Json& object_;
  std::string name_;
};

// An absent profile gives the same result as an empty object: all the profile keys, each an empty
// text.
Json Profile(const Reader& record) {
  Json profile = Json::object();
  const Json* value = Find(record.object(), "profile");
  if (value == nullptr) {
    for (const char* key : kProfileKeys) profile[key] = "";
    return profile;
  }
  const Reader reader(*value, record.Name("profile"));
  for (const char* key : kProfileKeys) profile[key] = reader.Text(key);
  return profile;
}

// Returns the cleaned song list and, as a side effect, fills out.copy with the per-song scores and
// the star and crown sums. It leaves out.record alone, which the caller is still building.
Json Songs(const Reader& record, NormalisedRecord& out) {
  Json songs = Json::array();
  const Json* values = record.Array("song_data");
  if (values == nullptr) return songs;
  std::set<std::int64_t> seen;
  for (std::size_t i = 0; i < values->size(); ++i) {
    const Reader song((*values)[i], record.Name("song_data") + "[" + std::to_string(i) + "]");
    // A missing id counts as 0, so two songs without an id are refused as a repeat of song 0.
    const std::int64_t id = song.Count("id", 0);
    if (!seen.insert(id).second)
      throw RequestError(400, song.Name("id") + " repeats song " + std::to_string(id));
    const std::int64_t score = song.Count("score", 0);
    const Json* star_value = Find(song.object(), "star");
    // The upper bound of 6 is what limits a song to three crowns in the sums below.
    const std::int64_t star = star_value ? ReadInt(*star_value, song.Name("star"), 0, 6) : 0;
    songs.push_back(Json{{"id", id},
                         {"score", score},
                         {"star", star},
                         {"total_tile", song.Count("total_tile", 0)},
                         {"lastTimePlayed", song.Count("lastTimePlayed", 0, kInt64Max)},
                         {"hit_taps", song.Count("hit_taps", 0)},
                         {"hit_mean_ms", song.Milliseconds("hit_mean_ms")},
                         {"hit_spread_ms", song.Milliseconds("hit_spread_ms")}});
    // The cast loses nothing, as Count has capped the id at the 32-bit maximum.
    out.copy.songs.push_back({static_cast<int>(id), score});
    // Stars 4 to 6 are three stars and one to three crowns.
    out.copy.total_crown += std::max<std::int64_t>(star - 3, 0);
    // A star value of 5 adds 2 crowns and 3 stars; a value of 2 adds no crown and 2 stars.
    out.copy.total_star += std::min<std::int64_t>(star, 3);
  }
  return songs;
}

}  // namespace

NormalisedRecord NormaliseRecord(const Json& raw, const std::string& name) {
  const Reader reader(raw, name);
  NormalisedRecord out;
  Json& record = out.record;
  // The order of the first assignments below fixes the key order of the stored text, because Json
  // keeps insertion order. The three totals are assigned last and so end the record.
  record = Json::object();
  record["facebook_id"] = reader.Text("facebook_id");
  record["facebook_name"] = reader.Text("facebook_name");
  record["profile"] = Profile(reader);
  record["device_sync_name"] = reader.Text("device_sync_name");
  record["email"] = reader.Text("email");
  record["diamond"] = reader.Count("diamond", 10);
  record["total_tile"] = reader.Count("total_tile", 0);
  record["exp"] = reader.Count("exp", 0, kInt64Max);
  // Must come before the totals: it fills copy.total_star and copy.total_crown, which are read
  // further down.
  record["song_data"] = Songs(reader, out);
  record["song_buy"] = reader.IdList("song_buy");
  record["song_unlock_with_ads"] = reader.IdList("song_unlock_with_ads");
  record["list_unlock_instruments"] = reader.TextList("list_unlock_instruments");
  record["list_song_favorites"] = reader.IdList("list_song_favorites");
  record["index_update"] = reader.Count("index_update", 0);
  record["total_free_revive"] = reader.Count("total_free_revive", 1);
  // The totals are the server's: whatever the game sent for them is checked for type and replaced.
  reader.Count("total_ranking", 0, kInt64Max);
  reader.Count("total_star", 0);
  reader.Count("total_crown", 0);

  PlayerCopy& copy = out.copy;
  copy.exp = record["exp"].get<std::int64_t>();
  // Tests for overflow by dividing, so the test itself can't overflow; exp is at least 0 by now.
  // With exp at the 64-bit maximum the right side is 0, and a single crown is refused.
  if (copy.total_crown > (kInt64Max - copy.exp) / kCrownPoints)
    throw RequestError(400, reader.Name("exp") + " is too large for the ranking points");
  // For example, 500 exp and 2 crowns make 500 + 20000 = 20500 points.
  copy.total_ranking = copy.exp + kCrownPoints * copy.total_crown;
  record["total_ranking"] = copy.total_ranking;
  record["total_star"] = copy.total_star;
  record["total_crown"] = copy.total_crown;

  // The columns are read back from the normalised record, not from the raw input, so they agree
  // with the text stored beside them.
  copy.account = record["facebook_id"].get<std::string>();
  copy.name = record["facebook_name"].get<std::string>();
  copy.writer = record["device_sync_name"].get<std::string>();
  copy.index_update = record["index_update"].get<std::int64_t>();
  // Has to follow every assignment to `record`; a key set later would be missing from the stored
  // text.
  copy.record = record.dump();
  // Comes from a different key than copy.account, so the two can differ.
  out.profile_facebook_id = record["profile"]["facebook_id"].get<std::string>();
  return out;
}

}  // namespace server
