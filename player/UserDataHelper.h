#pragma once
// The one owner of the player record. Loads it once the catalogue is ready (Init), keeps it in memory,
// and writes it to "USERDATA_PROFILE" in the data folder after every change that matters, every 60 s
// and when the app goes to the background. A save before Init writes nothing, so a slow start never
// replaces the saved file.
//
// Its online half links the record to the signed-in account on the cloud backend, resolving a clash
// between the device's record and the backend's copy with the player, sends the record when the app
// goes to the background, signs out and deletes the account's data. Updates are sent only for a
// link this run's "Login" confirmed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "player/UserDataModel.h"

namespace game {

class UserDataHelper : public engine::Component {
 public:
  static constexpr const char* PROFILE_KEY = "USERDATA_PROFILE";
  static constexpr float TIME_UPDATE = 60.0f;

  static UserDataHelper* instance;
  // The record of the player playing now; none before start-up has made the helper.
  static UserDataModel* CurrentRecord() { return instance ? instance->user_data.get() : nullptr; }

  // The account or the record behind it changed (sign-in, link, sign-out, delete); the session
  // passes it on as its profile change.
  static engine::Event<> OnAccountChange;
  // Asks the player a Yes/No question ("Confirm"). Without one a clash is not decided: the link
  // fails as a failed "Login" does.
  using ConfirmAsker = std::function<void(const std::string& title, const std::string& message,
                                          std::function<void(bool yes)> answer)>;
  static ConfirmAsker askConfirm;
  // The settings key of an account id whose delete could not be sent.
  static constexpr const char* kPendingDeleteKey = "PENDING_ACCOUNT_DELETE";
  static constexpr const char* kConflictTitle = "NOTICE";
  static constexpr const char* kConflictMessage = "You have a acount in server.Do you want got it!!";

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

  using Done = std::function<void(bool)>;
  void LogInWithFacebook(Done callback);
  void FBCallBack(const FBProfile* fbProfile, Done act);
  void LinkFacebookDataToParse(Done callback);
  void UpdateData();
  void LogOutFB();
  void UnlinkFBAndParse();
  void LogInWithApple(Done callback);
  void LogOutApple();
  void DeleteDataOnParse(std::function<void()> callback);
  bool IsLinkConfirmed() const { return linkConfirmed_; }
  bool HasPendingAccountDelete() const;
  // Sends the pending delete with the open sign-in. `settled`: true when it went through (then
  // signed out) or can never go through with this sign-in (dropped, logged); false to try later.
  void RetryPendingAccountDelete(Done settled);

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  std::shared_ptr<UserDataModel> LoadSaved();
  void MoveDamagedFileAside(const std::string& reason);

  struct SignInFields {
    std::string facebook_id, facebook_name, profile_facebook_id, profile_facebook_name, profile_email;
  };
  static SignInFields FieldsOf(const UserDataModel& record);
  static void PutBack(UserDataModel& record, const SignInFields& fields);
  void ResolveLogin(const std::string& replyText, const Done& callback);
  void Adopt(std::shared_ptr<UserDataModel> copy);
  void ReplaceWithNewRecord();

  bool isInit_ = false;
  bool linkConfirmed_ = false;
  std::optional<SignInFields> beforeLink_;
  bool isNewUser_ = false;
  std::string damagedCopy_;
};

}  // namespace game
