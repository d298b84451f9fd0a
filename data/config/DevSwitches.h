#pragma once
// The developer tools' switches. Each is kept in the settings store under "dev." (an integer, 1 for
// on) and read where the game acts on it; a player's store holds none, so all are off in a normal
// start. --autoplay turns automatic play on for one run without storing it. Every switch that was
// on during a run is remembered for the run report, so no result obtained with one is mistaken for
// a real one.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class DevSwitch {
  AutoPlay,     // tiles tap themselves as they reach the music line (read as a run starts)
  AdsOff,       // no interstitial; a rewarded ad is granted at once, with a "TEST" toast
  TestMode,     // song cells, the result screen and discover play a song without its lock checks
  PerfectBand,  // the perfect-tap window drawn as a band on the music line (read as a run starts)
};

class DevSwitches {
 public:
  static constexpr std::string_view kPrefix = "dev.";
  static constexpr std::array<DevSwitch, 4> kAll = {DevSwitch::AutoPlay, DevSwitch::AdsOff,
                                                    DevSwitch::TestMode, DevSwitch::PerfectBand};
  static constexpr std::string_view kCatalogueAddress = "catalogueAddress";

  // The name in the settings key (after the prefix) and in the run report.
  static std::string_view Name(DevSwitch which);
  static std::string Key(DevSwitch which) { return std::string(kPrefix) + std::string(Name(which)); }
  static bool On(DevSwitch which);
  // Stores the switch (written in the background, so a tap does not wait for the disk).
  static void Set(DevSwitch which, bool on);
  // On for this run only, not stored (--autoplay).
  static void SetForRun(DevSwitch which, bool on);
  // Fixes the switch at `value` whatever is stored or set for the run, until released with nullopt:
  // a replay plays with the switch its run had, not the one this player keeps.
  static void Hold(DevSwitch which, std::optional<bool> value);

  // The address "Reload catalogue" reads a catalogue from (a URL or a file path), or empty.
  static std::string CatalogueAddress();
  static void SetCatalogueAddress(std::string_view address);
  // The catalogue in play now came from the developer address.
  static void NoteCatalogueReplaced();

  // The switches that were on during the run, in the order of kAll, then "catalogueAddress" when
  // the catalogue was replaced from it.
  static std::vector<std::string> UsedThisRun();
  // Forgets this run's overrides and what was used (tests, a new run).
  static void ResetRun();
};

}  // namespace game
