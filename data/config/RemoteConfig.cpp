/*
 * Holds the one current configuration, made with the defaults on first request; callers get their
 * own shared pointer, so replacing the record leaves theirs alive.
 */
#include "data/config/RemoteConfig.h"

#include "platform/storage/BuildSettings.h"

namespace game {
namespace {

RemoteConfigPtr& Current() {
  static RemoteConfigPtr current;
  return current;
}

}  // namespace

RemoteConfig::RemoteConfig() {
  const std::string server = engine::BuildSettings::Get("contentServer");
  songUrl = server + "/data/Configs/songdata_global.txt";
  songUrlV2 = server + "/data/Configs/mw4/songlist_global.txt";
  localizeUrl = server + "/data/Configs/localization.txt";
}

RemoteConfigPtr CurrentRemoteConfig() {
  RemoteConfigPtr& current = Current();
  if (!current) current = std::make_shared<const RemoteConfig>();
  return current;
}

void SetCurrentRemoteConfig(RemoteConfigPtr config) {
  // A null is ignored, so CurrentRemoteConfig never loses a record already set.
  if (config) Current() = std::move(config);
}

}  // namespace game
