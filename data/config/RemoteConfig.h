#pragma once
// The game's tunable values with their built-in defaults, keys in the order of the configuration
// text. A new record holds the defaults; a fetched, cached or shipped configuration replaces the
// values it names (ReadRemoteConfig).
#include <memory>
#include <string>
#include <vector>

#include "data/config/BoolConfigByVersion.h"
#include "data/config/FreeReviveItemConfig.h"
#include "data/config/InstrumentInfo.h"
#include "data/config/TabConfig.h"

namespace game {

struct SongConfig {
  std::string countryCode;
  std::string songURL;
};

// The perfect-streak bonus: parallel lists of streak thresholds and bonus scores.
struct ConditionPerfectScore {
  std::vector<int> listCombo;
  std::vector<int> listScore;
};

struct RemoteConfig {
  // The addresses are the content server's files (the build setting "contentServer").
  RemoteConfig();

  std::vector<SongConfig> songConfig;
  std::string songUrl;
  std::string songUrlV2;
  std::vector<std::string> activeTabs{"hot", "mp3", "piano"};
  std::string localizeUrl;            // the translation table; empty keeps the previous address
  float bonusDiamondPercent = 0.05f;  // chance of a bonus diamond per eligible tile, read when a run starts
  ConditionPerfectScore conditionPerfectScore;
  // The "hot" tab's 28 songs, in this order.
  TabConfig tabConfig{{{"hot", {49, 148, 31, 93, 14, 144, 26, 153, 16,  154, 17,  147, 22,  156,
                                43, 9,   27, 35, 40, 44,  46, 106, 141, 142, 112, 104, 105, 133}}}};
  FreeReviveItemConfig freeReviveOnSongList;
  InstrumentConfig instrumentConfig;
  int maxContinueCount = 5;        // continues per run; -1: no limit
  int showFullAdsAtSongStart = 2;  // songs started (or played) before the result screen's interstitial
  float showFullAdsFirstPlayTime = 15.0f;                        // seconds: a run this long also earns it
  float delayShowFullAds = 1.0f;                                 // seconds before it; 0 or less means 1
  std::vector<std::string> notificationTexts{"30", "31", "32"};  // text keys of the reminders
  // Ads run below app version 1.3 unless a configuration says otherwise.
  BoolConfigByVersion enableAdsByVersion{true, {{false, "1.3"}}};
  float adsInterval = 1.0f;  // least seconds between two interstitials
  bool enableRatePopup = true;
  int minRatingStar = 3;           // a rating below this opens the feedback popup instead of the store
  bool initAdsAtFirstTime = true;  // start the ad network during start-up
};

using RemoteConfigPtr = std::shared_ptr<const RemoteConfig>;

// The record every reader looks at, read afresh each time a value is needed: a configuration that
// arrives later replaces it whole, while a reader still holding the old pointer keeps valid values.
// Until a configuration service sets one, a record with the built-in defaults.
RemoteConfigPtr CurrentRemoteConfig();
// Main thread only.
void SetCurrentRemoteConfig(RemoteConfigPtr config);

}  // namespace game
