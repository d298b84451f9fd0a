#pragma once
// The game's tunable values with their built-in defaults. A new record holds the defaults; a fetched
// or cached configuration replaces the values it names.
#include <vector>

#include "data/config/FreeReviveItemConfig.h"
#include "data/config/TabConfig.h"

namespace game {

struct RemoteConfig {
  // The "hot" tab's 28 songs, in this order.
  TabConfig tabConfig{{{"hot", {49, 148, 31, 93, 14, 144, 26, 153, 16,  154, 17,  147, 22,  156,
                                43, 9,   27, 35, 40, 44,  46, 106, 141, 142, 112, 104, 105, 133}}}};
  FreeReviveItemConfig freeReviveOnSongList;
  int maxContinueCount = 5;        // continues per run; -1: no limit
  int showFullAdsAtSongStart = 2;  // songs started (or played) before the result screen's interstitial
  float showFullAdsFirstPlayTime = 15.0f;  // seconds: a run this long also earns it
  float delayShowFullAds = 1.0f;           // seconds before it; 0 or less means 1
  float bonusDiamondPercent = 0.05f;  // chance of a bonus diamond per eligible tile, read when a run starts
  // The perfect-streak bonus: parallel lists of streak thresholds and bonus scores (none by default).
  struct ConditionPerfectScore {
    std::vector<int> listCombo;
    std::vector<int> listScore;
  } conditionPerfectScore;
};

}  // namespace game

namespace game {

// The record every reader looks at. Until a configuration service fills it, the built-in defaults.
const RemoteConfig& CurrentRemoteConfig();

}  // namespace game
