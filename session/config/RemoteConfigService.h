#pragma once
// The one holder of the game's configuration record. As it wakes it makes the best local record
// current (the cached copy of the last fetched configuration, else the shipped text, else the
// built-in defaults), then checks the remote-configuration service and fetches from it; a fetched
// configuration that reads becomes current, replaces the cache and is announced (OnFetchCompleted).
// Readers look the record up afresh each time (CurrentRemoteConfig).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/config/RemoteConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/services/RemoteConfigClient.h"

namespace game {

class RemoteConfigService : public engine::Component {
 public:
  static constexpr const char* REMOTE_CONFIG_FILENAME = "remote_config.txt";
  static constexpr const char* kResourceName = "remote_config";

  static RemoteConfigService* Instance;
  // Raised with the dependency status once the check has finished (0: available).
  static engine::Event<int> OnCheckAndFixDependenciesCompleted;
  // Raised with the new record once a fetched configuration has been applied (at most once a run).
  static engine::Event<const RemoteConfigPtr&> OnFetchCompleted;
  // The client each new service talks to; tests put a fake in.
  static std::function<std::shared_ptr<engine::RemoteConfigClient>()> makeClient;

  std::optional<std::string> localConfig;  // a configuration text attached in place of the resource
  bool initCompleted = false;
  bool checkAndFixDependenciesCompleted = false;
  // True once this run's fetch has failed at any stage (dependencies, transport, status, text):
  // nothing more is coming, so start-up need not wait for it.
  bool fetchFailed = false;
  // Where the current record came from: "cache", "shipped", "defaults" or "online".
  std::string configSource = "defaults";

  RemoteConfigPtr remoteConfig() const { return CurrentRemoteConfig(); }

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void ApplyLocalConfig();
  // The record read from the shipped resource "remote_config"; none when it is missing, empty or unread.
  static std::optional<RemoteConfig> LoadResources();
  void FetchConfig();
  void ApplyRemoteConfig();
  bool IsEnableAds() const;

 private:
  void OnDependencies(int status);
  void OnFetched(bool taskSucceeded, const std::string& error);

  std::shared_ptr<engine::RemoteConfigClient> client_;
};

}  // namespace game
