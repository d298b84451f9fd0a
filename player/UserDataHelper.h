#pragma once
// The one owner of the player record. Loads it once the catalogue is ready (Init), keeps it in memory,
// and writes it to "USERDATA_PROFILE" in the data folder after every change that matters, every 60 s
// and when the app goes to the background. A save before Init writes nothing, so a slow start never
// replaces the saved file.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "player/UserDataModel.h"

namespace game {

class UserDataHelper : public engine::Component {
 public:
  static constexpr const char* PROFILE_KEY = "USERDATA_PROFILE";
  static constexpr float TIME_UPDATE = 60.0f;

  static UserDataHelper* instance;

  std::shared_ptr<UserDataModel> user_data;
  float autoSaveTimer = TIME_UPDATE;

  // Loads the saved record, or starts a new one (saved at once). A save file that cannot be read is
  // moved aside under a timestamped name and a new record starts, so start-up never stops half done.
  void Init();
  void SaveLocal();

  bool IsInit() const { return isInit_; }
  bool IsNewUser() const { return isNewUser_; }
  // Where Init moved a record it could not read (to tell the player once), or the empty text.
  const std::string& DamagedCopy() const { return damagedCopy_; }
  bool IsLogin() const { return user_data && !user_data->facebook_id.empty(); }
  bool IsAppleLogin() const { return user_data && !user_data->profile.appleID.empty(); }
  std::string FacebookId() const { return user_data ? user_data->facebook_id : std::string(); }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  std::shared_ptr<UserDataModel> LoadSaved();
  void MoveDamagedFileAside(const std::string& reason);

  bool isInit_ = false;
  bool isNewUser_ = false;
  std::string damagedCopy_;
};

}  // namespace game
