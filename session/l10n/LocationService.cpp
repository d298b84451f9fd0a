/*
 * Works out the player's country and language and feeds translation tables to Localization. Awake
 * makes the first instance persistent and runs Init, which takes the location from the settings
 * cache or starts a request for it, then reads the shipped table. InitLocalization reads that
 * table again and passes the current configuration to OnConfigChanged, which loads the table at
 * localizeUrl; if the configuration is still being fetched, this happens once more when the fetch
 * completes. A table that fails to load or read leaves the current one in place.
 */
#include "session/l10n/LocationService.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "data/loader/XLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"
#include "session/config/RemoteConfigService.h"
#include "session/l10n/Localization.h"

namespace game {

using engine::Log;

LocationService* LocationService::Instance = nullptr;

namespace {

bool IsHttp(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

std::string LastSegment(const std::string& url) {
  // Without a slash the search gives npos, and npos + 1 wraps to 0, so the whole text is returned.
  // An address ending in "/Configs/localization.txt" gives "localization.txt".
  return url.substr(url.find_last_of('/') + 1);
}

std::string DeviceLanguage() {
  return LocationService::languageOverride.empty() ? engine::AppInfo::DeviceLanguage()
                                                   : LocationService::languageOverride;
}

}  // namespace

std::string LocationInfo::ToJson() const {
  nlohmann::ordered_json j;
  j["status"] = status;
  j["country"] = country;
  j["countryCode"] = countryCode;
  j["language"] = language;
  return j.dump();
}

std::optional<LocationService::LocationInfo> LocationService::LocationInfo::FromJson(
    const std::string& text) {
  // The last argument turns parse exceptions off: malformed text gives a discarded value, which
  // the is_object test refuses.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  LocationInfo info;
  auto read = [&j](const char* key, std::string& out) {
    // A member of another type is treated like a missing one, so a numeric countryCode leaves
    // "us".
    if (const auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
  };
  read("status", info.status);
  read("country", info.country);
  read("countryCode", info.countryCode);
  read("language", info.language);
  return info;
}

std::string LocationService::DefaultApiUrl() {
  if (engine::BuildSettings::Has("locationApiUrl")) return engine::BuildSettings::Get("locationApiUrl");
  return engine::BuildSettings::Get("backendServer") + "/geo";
}

void LocationService::Awake() {
  // A second instance stops here without running Init, so its locationInfo stays empty and its
  // getters give their fixed fallbacks.
  if (Instance && Instance != this) {
    Log::Info("LocationService should have only 1 instance!");
    return;
  }
  Instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  Init();
}

void LocationService::OnDestroy() {
  // A refused second instance must not clear the pointer to the one in use.
  if (Instance == this) Instance = nullptr;
}

void LocationService::Init() {
  if (isInit) return;
  isInit = true;
  // RequestLocation writes through locationInfo, so it must hold a value before the routine is
  // started.
  if (!locationInfo) locationInfo.emplace();
  if (localizeUrl.empty())
    localizeUrl = engine::BuildSettings::Get("contentServer") + "/data/Configs/localization.txt";
  const std::string cached = engine::Settings::GetString(LOCAL_KEY, "");
  std::optional<LocationInfo> stored = cached.empty() ? std::nullopt : LocationInfo::FromJson(cached);
  // A cached location that parses makes the request unnecessary; an absent or malformed one leads
  // to a new request.
  if (stored)
    locationInfo = std::move(*stored);
  else
    StartRoutine(RequestLocation(apiUrl.empty() ? DefaultApiUrl() : apiUrl));
  // Set after the cache is read, so a language stored on an earlier run does not override the
  // device's present one. It must also precede the table load, which selects its column by
  // Language().
  locationInfo->language = DeviceLanguage();
  LoadShippedTable();
}

// The address is taken by value because the coroutine still uses it after the wait, when the
// caller's string may be gone.
engine::Routine LocationService::RequestLocation(std::string url) {
  auto request = engine::HttpRequest::Get(url);
  co_await *request;
  const std::string segment = LastSegment(url);
  // Any other code, an HTTP error included, goes on to the body, where the status member decides.
  if (request->responseCode() == 0) {
    Log::Info(segment + ": Error: " + request->error());
    co_return;
  }
  const std::string reply = request->text();
  Log::Info(segment + ": " + reply);
  const std::optional<LocationInfo> info = LocationInfo::FromJson(reply);
  // A refused reply changes neither locationInfo nor the cache, so a later start without a cache
  // asks again.
  if (!info || info->status != "success") co_return;
  locationInfo->status = info->status;
  locationInfo->country = info->country;
  locationInfo->countryCode = info->countryCode;
  engine::Settings::SetString(LOCAL_KEY, locationInfo->ToJson());
  engine::Settings::Save();
}

std::string LocationService::CountryCode() const {
  return locationInfo ? locationInfo->countryCode : "us";
}

std::string LocationService::Language() const {
  return locationInfo ? locationInfo->language : "English";
}

void LocationService::LoadShippedTable() {
  // The resource is read once and kept for the second call. A missing one becomes an empty text,
  // which Localization::Init refuses, leaving tableSource as it was.
  if (localizationTxt.empty()) localizationTxt = engine::Resources::LoadText(kShippedTable).value_or("");
  if (Localization::Init(localizationTxt, Language(), Localization::kTab))
    tableSource = "shipped";
  else
    Log::Warning("Localization: the shipped table names no language");
}

void LocationService::InitLocalization() {
  LoadShippedTable();
  OnConfigChanged(*CurrentRemoteConfig());
  const RemoteConfigService* config = RemoteConfigService::Instance;
  if (config && !config->initCompleted)
    fetchCompleted_ = RemoteConfigService::OnFetchCompleted.Subscribe(
        this, [this](const RemoteConfigPtr& fetched) { OnConfigChanged(*fetched); });
}

void LocationService::OnConfigChanged(const RemoteConfig& config) {
  if (!config.localizeUrl.empty()) {
    if (IsHttp(config.localizeUrl))
      localizeUrl = config.localizeUrl;
    else
      Log::Warning("Localization: the configuration's table address is not http(s), kept " + localizeUrl);
  }
  // The callbacks keep their own copy of the address, since localizeUrl may have been replaced by
  // the time they run.
  const std::string url = localizeUrl;
  engine::Ref<LocationService> self = this;
  XLoader::Load<std::string>(
      url,
      [self, url](const std::string& text, const std::string& source) {
        // The component may be gone when the table arrives; the table is then dropped.
        LocationService* service = self.Get();
        if (!service) return;
        if (Localization::Init(text, service->Language(), Localization::kTab)) {
          service->tableSource = source;
          return;
        }
        Log::Warning("Localization: the table from " + url + " does not read, the current one stays");
        // The loader has stored it: without this, every later start would read the same bad copy.
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, and a file that is
        // not there is no error.
        std::filesystem::remove(XLoader::GetLocalPath(LastSegment(url)), ignored);
      },
      [url](const std::string& message) { Log::Info("Localization: " + url + ": " + message); });
}

}  // namespace game
