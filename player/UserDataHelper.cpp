#include "player/UserDataHelper.h"

#include <exception>

#include "data/storage/FileHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/DiskFile.h"

namespace game {

using engine::Log;

UserDataHelper* UserDataHelper::instance = nullptr;

void UserDataHelper::Awake() {
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void UserDataHelper::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UserDataHelper::Init() {
  if (isInit_) return;
  const std::string path = FileHelper::DataPath() + "/" + PROFILE_KEY;
  // A save killed before its rename leaves its temporary beside the record; the record is whole.
  if (const int removed = engine::DiskFile::RemoveStaleTemporaries(path); removed > 0)
    Log::Info("Removed " + std::to_string(removed) + " unfinished save(s) of " + path);
  user_data = LoadSaved();
  if (!user_data) {
    user_data = UserDataModel::Create();
    isNewUser_ = true;
    isInit_ = true;  // so that the first save is not skipped
    SaveLocal();
  }
  user_data->current_instrument = "piano";
  user_data->instrument_with_ads.clear();
  isInit_ = true;
}

std::shared_ptr<UserDataModel> UserDataHelper::LoadSaved() {
  try {
    auto saved =
        FileHelper::LoadObjectFromLocal<UserDataModel>(PROFILE_KEY, engine::file_limits::kPlayerRecord);
    if (!saved) return nullptr;
    return std::make_shared<UserDataModel>(std::move(*saved));
  } catch (const std::exception& e) {
    MoveDamagedFileAside(e.what());
    return nullptr;
  }
}

void UserDataHelper::MoveDamagedFileAside(const std::string& reason) {
  Log::Error(std::string("The player record cannot be read (") + reason + "); starting a new one");
  damagedCopy_ = engine::DamagedFile::MoveAside(FileHelper::DataPath() + "/" + PROFILE_KEY);
}

void UserDataHelper::SaveLocal() {
  if (!isInit_ || !user_data) return;
  try {
    FileHelper::SaveObjectToLocal(*user_data, PROFILE_KEY);
  } catch (const std::exception& e) {
    Log::Error(std::string("Cannot save the player record: ") + e.what());
  }
}

void UserDataHelper::Update() {
  autoSaveTimer -= engine::Time::deltaTime;
  if (autoSaveTimer <= 0.0f) {
    SaveLocal();
    autoSaveTimer = TIME_UPDATE;
  }
}

void UserDataHelper::OnApplicationPause(bool paused) {
  if (!paused) return;
  SaveLocal();
  autoSaveTimer = TIME_UPDATE;
  // After the save, so the file holds the counter before the increase: the backend's copy of a
  // record last sent from this device is then exactly one ahead at the next start.
  UpdateData();
}

}  // namespace game
