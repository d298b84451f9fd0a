/*
 * Looks up build settings by key: the environment is asked at every call, then a map read from a
 * JSON file. Get and Has load the default file themselves if Load has not run, so a call to Load
 * with another file belongs before them.
 */
#include "platform/storage/BuildSettings.h"

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Resources.h"

namespace engine {
namespace {

struct State {
  std::optional<std::map<std::string, std::string, std::less<>>> values;
  std::set<std::string, std::less<>> warned;
};

State& S() {
  static State state;
  return state;
}

void EnsureLoaded() {
  if (S().values) return;
  const std::string file = Resources::Root() + "/config/settings.json";
  if (IoResult r = BuildSettings::Load(file); !r) Log::Error("Build settings not read: " + r.error);
}

std::optional<std::string> FromEnvironment(std::string_view key) {
  const std::string name = "LANESONG_SETTING_" + std::string(key);
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace

IoResult BuildSettings::Load(const std::string& file) {
  // The map exists before anything can fail, so after a failed read EnsureLoaded() does not try
  // the file again at each lookup.
  S().values.emplace();
  S().warned.clear();
  FileReadResult read = DiskFile::Read(file);
  if (!read.bytes) return IoResult::Failure(read.error);
  JsonParse<nlohmann::json> root = ParseJson<nlohmann::json>(*read.bytes);
  if (!root) return IoResult::Failure(file + " is not JSON: " + root.error);
  if (!root.value->is_object()) return IoResult::Failure("not a JSON object: " + file);
  // Text is stored without its quotes, anything else as its JSON text: the number 8080 becomes
  // "8080" and true becomes "true".
  for (const auto& [key, value] : root.value->items())
    (*S().values)[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return IoResult::Success();
}

std::string BuildSettings::Get(std::string_view key) {
  if (std::optional<std::string> value = FromEnvironment(key)) return *value;
  EnsureLoaded();
  if (auto it = S().values->find(key); it != S().values->end()) return it->second;
  // emplace reports true only for a new key, so each missing key is warned about once until the
  // next Load or Reset.
  if (S().warned.emplace(key).second) Log::Warning("Build setting is missing: " + std::string(key));
  return {};
}

bool BuildSettings::Has(std::string_view key) {
  if (FromEnvironment(key)) return true;
  EnsureLoaded();
  return S().values->contains(key);
}

void BuildSettings::Reset() {
  S().values.reset();
  S().warned.clear();
}

}  // namespace engine
