/*
 * Builds one back end's settings by writing each build setting into the fields of both platforms;
 * the cache size and preload timing keep the defaults declared in AdsConfig.
 */
#include "session/ads/AdsConfig.h"

#include <utility>

#include "platform/storage/BuildSettings.h"

namespace game {

AdsConfig AdsConfig::FromBuildSettings(std::string name) {
  using engine::BuildSettings;
  AdsConfig config;
  config.name = std::move(name);
  config.appIDAndroid = config.appIDiOS = BuildSettings::Get("adsAppKey");
  config.bannerID_Android = config.bannerID_iOS = BuildSettings::Get("adsBannerUnit");
  config.interstitialID_Android = config.interstitialID_iOS = BuildSettings::Get("adsInterstitialUnit");
  config.rewardedID_Android = config.rewardedID_iOS = BuildSettings::Get("adsRewardedUnit");
  return config;
}

}  // namespace game
