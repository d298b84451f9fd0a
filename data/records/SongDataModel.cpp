/*
 * Converts a song to and from JSON and derives its speed parts. ToJson and FromJson both walk
 * ForEachField, so names and order stay the same in either direction, and WriteMember and
 * ReadMember handle optional and plain fields differently. SetPart turns the two part texts into
 * number lists. FromJson does not call OnAfterSerialize, so a song read from JSON holds the lists
 * and genres exactly as they were stored.
 */
#include "data/records/SongDataModel.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "data/tables/ParseNumber.h"
#include "data/tables/SplitText.h"

namespace game {
namespace {

// All or nothing: one unreadable piece discards the numbers already read, so a caller never gets a
// shortened list.
std::optional<std::vector<float>> ReadNumbers(const std::vector<std::string_view>& pieces) {
  std::vector<float> numbers;
  for (std::string_view piece : pieces) {
    std::optional<float> v = ParseFloat32(piece);
    if (!v) return std::nullopt;
    numbers.push_back(*v);
  }
  return numbers;
}

// Applies `f(name, member)` to every field in field order; shared by the JSON writer and reader.
template <class Self, class F>
void ForEachField(Self& s, F&& f) {
  // The names are the keys of saved JSON, so renaming one makes older data fall back to the
  // default. Two pairs differ only in letter case: speedOnPart and durationPart are the texts,
  // SpeedOnpart and DurationPart the lists read from them.
  f("id", s.id);
  f("songName", s.songName);
  f("author", s.author);
  f("genres", s.genres);
  f("tag", s.tag);
  f("typeData", s.typeData);
  f("typeValue", s.typeValue);
  f("location", s.location);
  f("urlMidiFile", s.urlMidiFile);
  f("urlSongFile", s.urlSongFile);
  f("tickPerTile", s.tickPerTile);
  f("theme", s.theme);
  f("durationPart", s.durationPart);
  f("speedOnPart", s.speedOnPart);
  f("SpeedOnpart", s.SpeedOnpart);
  f("DurationPart", s.DurationPart);
}

// A float as the double with the same shortest decimal form, so 1.2f is written 1.2 and not
// 1.2000000476837158; reading it back as a float gives the same float.
double ForJson(float value) {
  // The shortest form of a float is far below 32 characters, so the result of to_chars needs no
  // error check.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double out = 0.0;
  std::from_chars(text, end, out);
  return out;
}

// Being no template, this overload wins over the generic one below for float lists, so each
// element passes through ForJson.
nlohmann::ordered_json ToJsonValue(const std::vector<float>& values) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (float v : values) array.push_back(ForJson(v));
  return array;
}

template <class V>
nlohmann::ordered_json ToJsonValue(const V& value) {
  return value;
}

template <class V>
void WriteMember(nlohmann::ordered_json& json, const char* name, const V& value) {
  // Only the optional fields have has_value; numbers and the location list take the other branch
  // and are never written as null.
  if constexpr (requires { value.has_value(); }) {
    json[name] = value ? ToJsonValue(*value) : nlohmann::ordered_json(nullptr);
  } else {
    json[name] = ToJsonValue(value);
  }
}

// Three cases: a missing member leaves the field alone, null empties an optional field, and any
// other value is converted. Null for a plain field, or a value of the wrong type, makes the
// library throw.
template <class V>
void ReadMember(const nlohmann::ordered_json& json, const char* name, V& value) {
  auto it = json.find(name);
  if (it == json.end()) return;
  if constexpr (requires {
                  value.reset();
                  value.emplace();
                }) {
    if (it->is_null())
      value.reset();
    else
      value = it->template get<typename V::value_type>();
  } else {
    it->get_to(value);
  }
}

}  // namespace

// The single location becomes a list of one entry, even when the text is empty. The fields not
// named here keep their defaults, and the part lists stay absent until SetPart runs.
SongDataModel::SongDataModel(std::int32_t id_, std::string songName_, std::string author_,
                             std::string typeData_, std::int32_t typeValue_, std::string location_,
                             std::string urlMidiFile_, std::string urlSongFile_)
    : id(id_),
      songName(std::move(songName_)),
      author(std::move(author_)),
      typeData(std::move(typeData_)),
      typeValue(typeValue_),
      location{std::move(location_)},
      urlMidiFile(std::move(urlMidiFile_)),
      urlSongFile(std::move(urlSongFile_)) {}

std::string SongDataModel::SongType() const {
  return location.empty() ? std::string() : location.front();
}

void SongDataModel::OnAfterSerialize() {
  if (!genres || genres->empty()) genres = "other";
  SetPart(durationPart, speedOnPart);
}

void SongDataModel::SetPart(const std::optional<std::string>& durations,
                            const std::optional<std::string>& speeds) {
  // The pieces are views into these two strings, so the strings must outlive them; splitting a
  // temporary would leave the views dangling.
  const std::string durationText = durations.value_or(""), speedText = speeds.value_or("");
  const std::vector<std::string_view> durationPieces = SplitAt(durationText, ';');
  const std::vector<std::string_view> speedPieces = SplitAt(speedText, ';');
  // Each duration pairs with the speed at the same position: "0;30;60" and "1;1.2;1.5" give three
  // entries each. With unequal counts both lists keep what they held before.
  if (durationPieces.size() != speedPieces.size()) return;
  std::optional<std::vector<float>> readDurations = ReadNumbers(durationPieces);
  if (!readDurations) return;
  DurationPart = std::move(readDurations);
  if (std::optional<std::vector<float>> readSpeeds = ReadNumbers(speedPieces))
    SpeedOnpart = std::move(readSpeeds);
}

nlohmann::ordered_json SongDataModel::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  ForEachField(*this, [&json](const char* name, const auto& value) { WriteMember(json, name, value); });
  return json;
}

SongDataModel SongDataModel::FromJson(const nlohmann::ordered_json& json) {
  SongDataModel song;
  // Looking up a member in an array or a number simply finds nothing, so without this check such
  // input would pass as a song full of defaults. The library's own exception type lets callers
  // catch it along with the other JSON errors.
  if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a song is a JSON object", &json);
  ForEachField(song, [&json](const char* name, auto& value) { ReadMember(json, name, value); });
  return song;
}

const std::vector<XField<SongDataModel>>& SongDataModel::XFields() {
  using S = SongDataModel;
  // Built once, on first use, and shared by later callers. It repeats the names and order of
  // ForEachField, so a new field has to be added in both places.
  static const std::vector<XField<S>> fields = {
      XFieldOf("id", &S::id),
      XFieldOf("songName", &S::songName),
      XFieldOf("author", &S::author),
      XFieldOf("genres", &S::genres),
      XFieldOf("tag", &S::tag),
      XFieldOf("typeData", &S::typeData),
      XFieldOf("typeValue", &S::typeValue),
      XFieldOf("location", &S::location),
      XFieldOf("urlMidiFile", &S::urlMidiFile),
      XFieldOf("urlSongFile", &S::urlSongFile),
      XFieldOf("tickPerTile", &S::tickPerTile),
      XFieldOf("theme", &S::theme),
      XFieldOf("durationPart", &S::durationPart),
      XFieldOf("speedOnPart", &S::speedOnPart),
      XFieldOf("SpeedOnpart", &S::SpeedOnpart),
      XFieldOf("DurationPart", &S::DurationPart),
  };
  return fields;
}

}  // namespace game
