/*
 * Answers whether a developer switch is on and remembers the ones that were, for the run report.
 * On settles a value from three places in turn: a held value, the run's override, then the
 * settings store. The first two and the record of use live in one RunState in memory, which
 * ResetRun replaces without touching the store.
 */
#include "data/config/DevSwitches.h"

#include <bitset>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace game {
namespace {

struct RunState {
  std::bitset<DevSwitches::kAll.size()> forRun;
  std::array<std::optional<bool>, DevSwitches::kAll.size()> held;
  std::bitset<DevSwitches::kAll.size()> used;
  bool catalogueReplaced = false;
};

RunState& Run() {
  static RunState state;
  return state;
}

// The enum value is the index into the bitsets and the held array, so DevSwitch must count up from
// 0 without gaps: PerfectBand is 3, the last of 4.
std::size_t Bit(DevSwitch which) {
  return static_cast<std::size_t>(which);
}

bool Stored(DevSwitch which) {
  return engine::Settings::GetInt(DevSwitches::Key(which), 0) != 0;
}

void SaveLater() {
  if (const engine::IoResult saved = engine::Settings::SaveInBackground(); !saved)
    engine::Log::Warning("The developer switches cannot be saved: " + saved.error);
}

}  // namespace

std::string_view DevSwitches::Name(DevSwitch which) {
  switch (which) {
    case DevSwitch::AutoPlay:
      return "autoPlay";
    case DevSwitch::AdsOff:
      return "adsOff";
    case DevSwitch::TestMode:
      return "testMode";
    case DevSwitch::PerfectBand:
      return "perfectBand";
  }
  return "?";
}

bool DevSwitches::On(DevSwitch which) {
  const std::optional<bool> held = Run().held[Bit(which)];
  // A held false beats a stored 1, while forRun can only add: false there leaves a stored switch
  // on.
  const bool on = held ? *held : Run().forRun[Bit(which)] || Stored(which);
  if (on) Run().used[Bit(which)] = true;
  return on;
}

void DevSwitches::Set(DevSwitch which, bool on) {
  if (on) Run().used[Bit(which)] = true;
  // Off removes the key, so Stored falls back to its default of 0; the mark of use stays for the
  // report.
  if (on)
    engine::Settings::SetInt(Key(which), 1);
  else
    engine::Settings::DeleteKey(Key(which));
  SaveLater();
}

void DevSwitches::SetForRun(DevSwitch which, bool on) {
  Run().forRun[Bit(which)] = on;
  if (on) Run().used[Bit(which)] = true;
}

void DevSwitches::Hold(DevSwitch which, std::optional<bool> value) {
  Run().held[Bit(which)] = value;
  if (value.value_or(false)) Run().used[Bit(which)] = true;
}

std::string DevSwitches::CatalogueAddress() {
  return engine::Settings::GetString(std::string(kPrefix) + std::string(kCatalogueAddress), "");
}

void DevSwitches::SetCatalogueAddress(std::string_view address) {
  const std::string key = std::string(kPrefix) + std::string(kCatalogueAddress);
  if (address.empty())
    engine::Settings::DeleteKey(key);
  else
    engine::Settings::SetString(key, address);
  SaveLater();
}

void DevSwitches::NoteCatalogueReplaced() {
  Run().catalogueReplaced = true;
}

std::vector<std::string> DevSwitches::UsedThisRun() {
  std::vector<std::string> names;
  // On is asked too, so a switch that is on but was not read yet is also reported.
  for (DevSwitch which : kAll)
    if (Run().used[Bit(which)] || On(which)) names.emplace_back(Name(which));
  if (Run().catalogueReplaced) names.emplace_back(kCatalogueAddress);
  return names;
}

void DevSwitches::ResetRun() {
  Run() = RunState{};
}

}  // namespace game
