#include "player/ProgressNotice.h"

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "player/UserDataHelper.h"

namespace game {

std::string ProgressNotice::Text(const std::string& damagedRecord, const std::string& damagedSettings,
                                 bool dataFolderWritable) {
  const std::string& copy = damagedRecord.empty() ? damagedSettings : damagedRecord;
  if (!copy.empty()) return "Your saved progress could not be read. A copy was kept: " + copy;
  if (!dataFolderWritable) return "Your progress cannot be saved: the data folder is read-only.";
  return {};
}

std::string ProgressNotice::TakeForThisStart() {
  static bool told = false;
  if (told) return {};
  told = true;
  const std::string record =
      UserDataHelper::instance ? UserDataHelper::instance->DamagedCopy() : std::string();
  const std::string& folder = engine::AppInfo::DataFolder();
  std::string text = Text(record, engine::Settings::DamagedCopy(), ::access(folder.c_str(), W_OK) == 0);
  if (!text.empty()) engine::Log::Warning("Told the player: " + text);
  return text;
}

}  // namespace game
