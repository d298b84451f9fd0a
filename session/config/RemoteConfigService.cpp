/*
 * Puts a local configuration in place first, then tries to replace it with a fetched one. The
 * online path is a chain of client callbacks: dependency check, fetch, activation, then
 * ApplyRemoteConfig. A failure reported along that chain sets fetchFailed and leaves the current
 * record alone, so readers keep the local values. Both local and fetched texts go through
 * ReadText, and only a text that parses is made current.
 */
#include "session/config/RemoteConfigService.h"

#include <fmt/format.h>

#include "data/config/RemoteConfigReader.h"
#include "data/loader/XLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Resources.h"

namespace game {

using engine::Log;
using engine::RemoteConfigClient;

RemoteConfigService* RemoteConfigService::Instance = nullptr;
engine::Event<int> RemoteConfigService::OnCheckAndFixDependenciesCompleted;
engine::Event<const RemoteConfigPtr&> RemoteConfigService::OnFetchCompleted;
std::function<std::shared_ptr<RemoteConfigClient>()> RemoteConfigService::makeClient = [] {
  return std::make_shared<engine::HttpRemoteConfigClient>(engine::HttpRemoteConfigClient::DefaultUrl());
};

namespace {

std::optional<RemoteConfig> ReadText(const std::string& text, const char* source) {
  RemoteConfigRead read = ReadRemoteConfig(text);
  if (!read.config) Log::Warning(fmt::format("Remote config: the {} text is {}", source, read.error));
  return std::move(read.config);
}

void MakeCurrent(RemoteConfig config) {
  SetCurrentRemoteConfig(std::make_shared<const RemoteConfig>(std::move(config)));
}

}  // namespace

void RemoteConfigService::Awake() {
  // A second instance stops before Init, so it never gets a client or touches the record;
  // OnDestroy likewise clears Instance only for its holder.
  if (Instance && Instance != this) {
    Log::Info("RemoteConfigService should have only 1 instance!");
    return;
  }
  Instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  initCompleted = false;
  checkAndFixDependenciesCompleted = false;
  fetchFailed = false;
  Init();
}

void RemoteConfigService::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RemoteConfigService::Init() {
  // Runs before the client is created, so a record is current before any completion can arrive.
  ApplyLocalConfig();
  // The client lives as long as this service, and its completions with it.
  client_ = makeClient();
  client_->CheckAndFixDependencies([this](int status) { OnDependencies(status); });
}

void RemoteConfigService::ApplyLocalConfig() {
  // A cached copy that is missing, empty or does not parse falls through to the shipped text.
  if (XLoader::Exists(REMOTE_CONFIG_FILENAME)) {
    if (std::optional<std::string> cached = XLoader::LoadFile(REMOTE_CONFIG_FILENAME, true);
        cached && !cached->empty()) {
      if (std::optional<RemoteConfig> config = ReadText(*cached, "cached")) {
        MakeCurrent(std::move(*config));
        configSource = "cache";
        return;
      }
    }
  }
  // An attached text takes the resource's place entirely: if it does not parse, the defaults
  // follow and the resource is not tried.
  std::optional<RemoteConfig> shipped = localConfig ? ReadText(*localConfig, "attached") : LoadResources();
  if (shipped) {
    MakeCurrent(std::move(*shipped));
    configSource = "shipped";
    return;
  }
  MakeCurrent(RemoteConfig());
  configSource = "defaults";
}

std::optional<RemoteConfig> RemoteConfigService::LoadResources() {
  const std::optional<std::string> text = engine::Resources::LoadText(kResourceName);
  if (!text || text->empty()) return std::nullopt;
  return ReadText(*text, "shipped");
}

void RemoteConfigService::OnDependencies(int status) {
  // Set before the event is raised, so code that checks the flag first and subscribes only when it
  // is false does not wait for an event already past.
  checkAndFixDependenciesCompleted = true;
  OnCheckAndFixDependenciesCompleted.Invoke(status);
  if (status != RemoteConfigClient::kDependencyAvailable) {
    Log::Error(fmt::format("Could not resolve all Firebase dependencies: {0}", status));
    fetchFailed = true;
    return;
  }
  FetchConfig();
}

void RemoteConfigService::FetchConfig() {
  client_->Fetch([this](bool taskSucceeded, const std::string& error) { OnFetched(taskSucceeded, error); });
}

void RemoteConfigService::OnFetched(bool taskSucceeded, const std::string& error) {
  if (!taskSucceeded) {
    Log::Info("Fetch Firebase RemoteConfig is FAILED!" + (error.empty() ? "" : " (" + error + ")"));
    fetchFailed = true;
    return;
  }
  // A fetch task can succeed while the client's last status is not Success; only Success goes on
  // to activation.
  switch (client_->LastFetchStatus()) {
    case RemoteConfigClient::FetchStatus::Success:
      client_->Activate([this] { ApplyRemoteConfig(); });
      break;
    case RemoteConfigClient::FetchStatus::Failure:
      Log::Info("Latest Fetch failed.");
      fetchFailed = true;
      break;
    case RemoteConfigClient::FetchStatus::Pending:
      Log::Info("Latest Fetch call still pending.");
      fetchFailed = true;
      break;
  }
}

void RemoteConfigService::ApplyRemoteConfig() {
  Log::Info("-----> ApplyRemoteConfig");
  // Each value is written as the server stores it: it must itself be a JSON value.
  std::string text = "{";
  for (const auto& [key, value] : client_->ActiveParameters())
    text += fmt::format("\"{0}\":{1},", key, value);
  // Drops the comma after the last pair: {"a":1, becomes {"a":1 before the brace closes it. With
  // no parameters the text is a lone brace, which must stay, giving {}.
  if (text.size() > 1) text.pop_back();
  text += "}";
  std::optional<RemoteConfig> config = ReadText(text, "fetched");
  if (!config) {  // record and cache stay as they were
    fetchFailed = true;
    return;
  }
  // From here the text is known to parse, so the cache written below holds one the next start can
  // read. Record, source, cache and initCompleted are all updated before OnFetchCompleted, so its
  // listeners see the finished state.
  MakeCurrent(std::move(*config));
  configSource = "online";
  XLoader::SaveFile(JsonAsAscii(text), REMOTE_CONFIG_FILENAME, true);
  initCompleted = true;
  OnFetchCompleted.Invoke(CurrentRemoteConfig());
  Log::Info(std::string("-----> IsEnableAds: ") + (IsEnableAds() ? "True" : "False"));
}

// Looks up the running app version in whichever record is current, so the answer can change once a
// fetched configuration is applied.
bool RemoteConfigService::IsEnableAds() const {
  return CurrentRemoteConfig()->enableAdsByVersion.GetValueByVersion(engine::AppInfo::Version());
}

}  // namespace game
