/*
 * Turns the server's JSON replies into typed models. Each public reader goes through ReadReply,
 * which parses the text, reads the common fields and then runs a callback for the reply's own
 * data. FieldReader checks types and ranges and throws on a mismatch; ReadReply catches that, so
 * callers see an empty optional and a message, not an exception. The ForEachField overloads list
 * an entry's keys once, for whichever direction needs them.
 */
#include "player/CloudModels.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>
#include <type_traits>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Thrown for well-formed JSON of the wrong shape; its text names the path of the faulty value.
struct BadReply : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the keys of one object into fields; a missing or null key leaves the field as it is.
class FieldReader {
 public:
  // Keeps a reference to the object, so the parsed JSON must outlive the reader.
  FieldReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) throw BadReply(where_ + " is not an object");
  }

  template <class T>
  void operator()(const char* key, T& field) const {
    const Json* value = Find(key);
    if (!value) return;
    // bool is tested before the integers because is_integral holds for it too; 0 or 1 is not
    // accepted in its place.
    if constexpr (std::is_same_v<T, bool>) {
      if (!value->is_boolean()) throw Wrong(key, "true or false");
      field = value->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!value->is_string()) throw Wrong(key, "text");
      field = value->get<std::string>();
    } else {
      static_assert(std::is_integral_v<T>);
      // A number written as 12.0 is a float to the parser and is refused as well.
      if (!value->is_number_integer()) throw Wrong(key, "a whole number");
      // Read as the widest type first, so 2^31 is refused for a 32-bit field, not wrapped.
      if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw Wrong(key, "in range");
        field = static_cast<T>(number);
      } else {
        // The parser stores only negative whole numbers as signed, so -5 comes here while 5 takes
        // the branch above.
        const auto number = value->get<std::int64_t>();
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
          throw Wrong(key, "in range");
        field = static_cast<T>(number);
      }
    }
  }

  // The array under `key` (empty when missing), each element read by `read`.
  template <class T, class ReadElement>
  void Array(const char* key, std::vector<T>& field, ReadElement read) const {
    const Json* value = Find(key);
    if (!value) return;
    if (!value->is_array()) throw Wrong(key, "a list");
    // Reached only when a list is present, so a missing or null key keeps the old elements while
    // an empty list clears them.
    field.clear();
    // The path grows with each level: under "reply", a bad exp in the fourth entry of data reads
    // "reply.data[3].exp is not a whole number".
    for (std::size_t i = 0; i < value->size(); ++i)
      field.push_back(read(FieldReader((*value)[i], fmt::format("{}.{}[{}]", where_, key, i))));
  }

  // Treats null like a missing key. The pointer leads into the parsed JSON and is valid only as
  // long as that is.
  const Json* Find(const char* key) const {
    const auto it = object_.find(key);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
  }

 private:
  BadReply Wrong(const char* key, const char* expected) const {
    return BadReply(fmt::format("{}.{} is not {}", where_, key, expected));
  }

  const Json& object_;
  std::string where_;
};

void ReadCommon(const FieldReader& f, CloudDataModel& m) {
  f("result_code", m.result_code);
  f("extra", m.extra);
  f("is_new", m.is_new);
  f("server_time", m.server_time);
}

template <class Self, class F>
void ForEachField(Self& p, F&& f) requires std::is_same_v<std::remove_const_t<Self>, GlobalPlayerModel> {
  // These strings are the keys expected in the reply; a key left out here is silently ignored.
  f("exp", p.exp);
  f("total_ranking", p.total_ranking);
  f("total_crown", p.total_crown);
  f("total_star", p.total_star);
  f("facebook_id", p.facebook_id);
  f("facebook_name", p.facebook_name);
  f("country", p.country);
  f("isVip", p.isVip);
}

template <class Self, class F>
void ForEachField(Self& p, F&& f) requires std::is_same_v<std::remove_const_t<Self>, EachSongPlayerModel> {
  // Self may be const or not: ReadEntry passes a mutable entry to fill, ToJson a const one to
  // write out. A field added here therefore works both ways.
  f("exp", p.exp);
  f("facebook_id", p.facebook_id);
  f("facebook_name", p.facebook_name);
  f("score", p.score);
  f("isVip", p.isVip);
}

template <class T>
T ReadEntry(const FieldReader& f) {
  T entry;
  // The FieldReader itself is the function called for each key, through its operator().
  ForEachField(entry, f);
  return entry;
}

// Parses the reply and reads it with `read`; any fault becomes "no reply" and its message.
template <class T, class Read>
std::optional<T> ReadReply(const std::string& text, std::string* error, Read read) {
  try {
    // The JSON lives until the return, which covers the reader and the pointers that the callback
    // gets from Find.
    const Json json = Json::parse(text);
    T model;
    const FieldReader fields(json, "reply");
    ReadCommon(fields, model);
    read(fields, model);
    return model;
  } catch (const std::exception& fault) {  // BadReply or nlohmann's parse and type errors
    // A fault in one element rejects the whole reply; no partly filled model is returned.
    if (error) *error = fault.what();
    return std::nullopt;
  }
}

}  // namespace

Json EachSongPlayerModel::ToJson() const {
  Json json = Json::object();
  // ordered_json keeps insertion order, so the keys come out as ForEachField lists them.
  ForEachField(*this, [&json](const char* key, const auto& value) { json[key] = value; });
  return json;
}

std::optional<CloudDataModel> ReadCloudDataModel(const std::string& text, std::string* error) {
  // The empty callback means that only the common fields are read.
  return ReadReply<CloudDataModel>(text, error, [](const FieldReader&, CloudDataModel&) {});
}

std::optional<CloudLoginModel> ReadCloudLoginModel(const std::string& text, std::string* error) {
  return ReadReply<CloudLoginModel>(text, error, [](const FieldReader& f, CloudLoginModel& m) {
    // Without data the login reply still succeeds, and m.data stays as the model was created.
    if (const Json* data = f.Find("data")) m.data = UserDataModel::FromReply(*data);
  });
}

std::optional<CloudLeaderboard> ReadCloudLeaderboard(const std::string& text, std::string* error) {
  return ReadReply<CloudLeaderboard>(text, error, [](const FieldReader& f, CloudLeaderboard& m) {
    f("index_me", m.index_me);
    f.Array("data", m.data, ReadEntry<GlobalPlayerModel>);
  });
}

std::optional<CloudEachSongLeaderboard> ReadCloudEachSongLeaderboard(const std::string& text,
                                                                     std::string* error) {
  return ReadReply<CloudEachSongLeaderboard>(text, error,
                                             [](const FieldReader& f, CloudEachSongLeaderboard& m) {
                                               f.Array("data", m.data, ReadEntry<EachSongPlayerModel>);
                                             });
}

}  // namespace game
