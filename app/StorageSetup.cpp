#include "app/StorageSetup.h"

#include "data/tables/ParseNumber.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"

namespace app {
namespace {

constexpr const char* kSettingsStoreFile = "prefs.json";
// Without --seed a headless run still draws the same lanes every time, so one command is one run.
constexpr unsigned kHeadlessSeed = 0;

// "--set KEY=VALUE" has no type: a whole number is stored as an integer, another number as a float,
// anything else as text, so the game's typed reads find what they expect.
void Preset(const std::string& key, const std::string& value) {
  if (std::optional<int> i = game::ParseInt32(value))
    engine::Settings::SetInt(key, *i);
  else if (std::optional<float> f = game::ParseFloat32(value))
    engine::Settings::SetFloat(key, *f);
  else
    engine::Settings::SetString(key, value);
}

}  // namespace

void OpenStorage(const Options& o) {
  engine::AppInfo::SetHeadless(o.headless);
  engine::AppInfo::SetDataFolder(o.dataDir);
  engine::Resources::SetRoot(o.assetsDir);
  const std::string config = o.configFile.empty() ? o.assetsDir + "/config/settings.json" : o.configFile;
  if (engine::IoResult r = engine::BuildSettings::Load(config); !r)
    engine::Log::Error("Build settings not read: " + r.error);
  if (o.seed)
    engine::RandomSource::Seed(*o.seed);
  else if (o.headless)
    engine::RandomSource::Seed(kHeadlessSeed);
  engine::Settings::Open(engine::AppInfo::DataFolder() + "/" + kSettingsStoreFile);
  for (const auto& [key, value] : o.settings) Preset(key, value);
}

void CloseStorage() {
  if (engine::IoResult r = engine::Settings::Save(); !r)
    engine::Log::Error("Settings store not saved: " + r.error);
}

}  // namespace app
