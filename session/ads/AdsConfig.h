#pragma once
// One ad back end's settings. FromBuildSettings reads them from the build settings ("adsAppKey",
// "adsInterstitialUnit", "adsRewardedUnit", "adsBannerUnit"); the same values serve both platforms
// on a desktop.
#include <string>

namespace game {

struct AdsConfig {
  std::string name;  // used in log lines
  std::string appIDAndroid;
  std::string appIDiOS;
  std::string bannerID_Android;
  std::string interstitialID_Android;
  std::string rewardedID_Android;
  std::string bannerID_iOS;
  std::string interstitialID_iOS;
  std::string rewardedID_iOS;
  int totalCache = 1;            // 0 or less turns the preload loop off
  double delayRequest = 1.0;     // seconds before the first preload round
  double requestInterval = 5.0;  // seconds between preload rounds

  const std::string& adAppID() const { return appIDAndroid; }

  static AdsConfig FromBuildSettings(std::string name);
};

}  // namespace game
