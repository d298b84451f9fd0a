#include "app/StorageSetup.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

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

// Creates the data folder (--data-dir, else the default); false, with one line on stderr, when it
// cannot be: a run that saves nothing while looking as if it did loses every result.
bool CreateDataFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return true;
  std::fprintf(stderr, "lanesong: --data-dir %s cannot be created: %s\n", folder.c_str(),
               error ? error.message().c_str() : "it is not a folder");
  return false;
}

}  // namespace

bool OpenStorage(const Options& o) {
  engine::AppInfo::SetHeadless(o.headless);
  if (!o.dataDir.empty() && !CreateDataFolder(o.dataDir)) return false;
  engine::AppInfo::SetDataFolder(o.dataDir);
  const std::string& folder = engine::AppInfo::DataFolder();
  if (o.dataDir.empty() && !CreateDataFolder(folder)) return false;
  if (::access(folder.c_str(), W_OK) != 0)
    engine::Log::Warning("The data folder " + folder + " is read-only: progress cannot be saved");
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
  return true;
}

void CloseStorage() {
  if (engine::IoResult r = engine::Settings::Save(); !r)
    engine::Log::Error("Settings store not saved: " + r.error);
}

}  // namespace app
