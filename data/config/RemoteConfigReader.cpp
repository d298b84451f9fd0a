/*
 * Turns JSON text into a RemoteConfig through a table of keys, each paired with a function that
 * reads one field. ReadRemoteConfig starts from a default record and walks the table; an entry
 * made by Key reads into a temporary value through the Read overload for its type and assigns it
 * only on success. The overloads for objects use Member for their parts, which calls Read again,
 * so a failure deep inside rejects the whole top-level key but leaves the other keys alone.
 * JsonAsAscii stands apart and only rewrites a text.
 */
#include "data/config/RemoteConfigReader.h"

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace game {
namespace {

using Json = nlohmann::json;

bool Read(const Json& j, int& out) {
  // The unsigned case must come first: the library counts unsigned numbers as integers too, and a
  // huge one would wrap when read as signed. 3000000000 is above 2147483647 and is refused here;
  // -1 goes on to the signed check below. A number written as 5.0 is a float to the library and
  // fails both.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (!j.is_number_integer()) return false;
  const auto v = j.get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

bool Read(const Json& j, float& out) {
  // Whole numbers are accepted, so 2 reads as 2.0.
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // Checked before the cast, because converting a double beyond float's range, such as 1e39, is
  // undefined.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

bool Read(const Json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool Read(const Json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

// Declared ahead of Member because a call inside a template finds by ordinary lookup only the
// overloads declared above it, and argument-dependent lookup does not search this unnamed
// namespace. For the same reason the definition comes after the readers of the element types.
template <class T>
bool Read(const Json& j, std::vector<T>& out);

// A member of a nested object: absent or null keeps the value it has.
template <class T>
bool Member(const Json& object, const char* key, T& out) {
  const auto it = object.find(key);
  // True here means "nothing wrong", so the && chains of the object readers carry on; only a
  // present value that does not read stops them.
  if (it == object.end() || it->is_null()) return true;
  return Read(*it, out);
}

bool Read(const Json& j, SongConfig& out) {
  return j.is_object() && Member(j, "countryCode", out.countryCode) && Member(j, "songURL", out.songURL);
}

// When listScore fails, listCombo has already been written to `out`. That does no harm because
// `out` is a temporary value, which Key then drops.
bool Read(const Json& j, ConditionPerfectScore& out) {
  return j.is_object() && Member(j, "listCombo", out.listCombo) && Member(j, "listScore", out.listScore);
}

bool Read(const Json& j, TabConfig::TabInfo& out) {
  return j.is_object() && Member(j, "name", out.name) && Member(j, "songIds", out.songIds);
}

bool Read(const Json& j, TabConfig& out) {
  return j.is_object() && Member(j, "tabs", out.tabs);
}

bool Read(const Json& j, FreeReviveItemConfig::FreeReviveItem& out) {
  return j.is_object() && Member(j, "location", out.location) && Member(j, "index", out.index);
}

bool Read(const Json& j, FreeReviveItemConfig& out) {
  return j.is_object() && Member(j, "listFreeReviveItem", out.listFreeReviveItem);
}

bool Read(const Json& j, InstrumentInfo& out) {
  return j.is_object() && Member(j, "id", out.id) && Member(j, "name", out.name) &&
         Member(j, "urlSoundFont", out.urlSoundFont) && Member(j, "price", out.price);
}

bool Read(const Json& j, InstrumentConfig& out) {
  return j.is_object() && Member(j, "InstrumentInfos", out.InstrumentInfos);
}

bool Read(const Json& j, BoolConfigByVersion::Config& out) {
  return j.is_object() && Member(j, "value", out.value) && Member(j, "version", out.version);
}

bool Read(const Json& j, BoolConfigByVersion& out) {
  return j.is_object() && Member(j, "defaultValue", out.defaultValue) && Member(j, "configs", out.configs);
}

template <class T>
bool Read(const Json& j, std::vector<T>& out) {
  if (!j.is_array()) return false;
  std::vector<T> items;
  items.reserve(j.size());
  for (const Json& element : j) {
    T item{};
    // One bad element rejects the whole list. A null element counts as bad, unlike a null member.
    if (!Read(element, item)) return false;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

// A top-level key: read into a new value of its type, kept only when all of it reads.
template <class T>
std::function<bool(const Json&, RemoteConfig&)> Key(T RemoteConfig::*member) {
  return [member](const Json& j, RemoteConfig& config) {
    // Starts from an empty T, not from the field's default in RemoteConfig: {"configs": []} for
    // enableAdsByVersion gives defaultValue false, although the built-in record has true.
    T value{};
    if (!Read(j, value)) return false;
    config.*member = std::move(value);
    return true;
  };
}

// A new RemoteConfig field needs an entry here, or its key in the text is passed over. The table
// is built once, on first use.
const std::vector<std::pair<const char*, std::function<bool(const Json&, RemoteConfig&)>>>& Keys() {
  static const std::vector<std::pair<const char*, std::function<bool(const Json&, RemoteConfig&)>>> keys{
      {"songConfig", Key(&RemoteConfig::songConfig)},
      {"songUrl", Key(&RemoteConfig::songUrl)},
      {"songUrlV2", Key(&RemoteConfig::songUrlV2)},
      {"activeTabs", Key(&RemoteConfig::activeTabs)},
      {"localizeUrl", Key(&RemoteConfig::localizeUrl)},
      {"bonusDiamondPercent", Key(&RemoteConfig::bonusDiamondPercent)},
      {"conditionPerfectScore", Key(&RemoteConfig::conditionPerfectScore)},
      {"tabConfig", Key(&RemoteConfig::tabConfig)},
      {"freeReviveOnSongList", Key(&RemoteConfig::freeReviveOnSongList)},
      {"instrumentConfig", Key(&RemoteConfig::instrumentConfig)},
      {"maxContinueCount", Key(&RemoteConfig::maxContinueCount)},
      {"showFullAdsAtSongStart", Key(&RemoteConfig::showFullAdsAtSongStart)},
      {"showFullAdsFirstPlayTime", Key(&RemoteConfig::showFullAdsFirstPlayTime)},
      {"delayShowFullAds", Key(&RemoteConfig::delayShowFullAds)},
      {"notificationTexts", Key(&RemoteConfig::notificationTexts)},
      {"enableAdsByVersion", Key(&RemoteConfig::enableAdsByVersion)},
      {"adsInterval", Key(&RemoteConfig::adsInterval)},
      {"enableRatePopup", Key(&RemoteConfig::enableRatePopup)},
      {"minRatingStar", Key(&RemoteConfig::minRatingStar)},
      {"initAdsAtFirstTime", Key(&RemoteConfig::initAdsAtFirstTime)},
  };
  return keys;
}

}  // namespace

RemoteConfigRead ReadRemoteConfig(std::string_view text) {
  // The last argument turns exceptions off; a text that does not parse comes back as a discarded
  // value instead.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return {std::nullopt, "not JSON"};
  if (!j.is_object()) return {std::nullopt, "not a JSON object"};
  RemoteConfig config;
  for (const auto& [key, read] : Keys()) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) continue;
    if (!read(*it, config))
      engine::Log::Warning(std::string("Remote config: \"") + key +
                           "\" has a value of the wrong type or range, kept its default");
  }
  return {std::move(config), ""};
}

std::string JsonAsAscii(std::string_view text) {
  // The ordered type keeps the keys in the order of the text, where the plain one would sort them.
  // In dump, -1 writes everything on one line and true asks for the escapes.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded()) return "";
  return j.dump(-1, ' ', true);
}

}  // namespace game
