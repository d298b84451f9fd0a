// UserDataHelper's online half: the account link, its conflict rule, updates, sign-out and delete.
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "player/AppleLoginManager.h"
#include "player/CloudModels.h"
#include "player/FacebookManager.h"
#include "player/LocalParserInitialize.h"
#include "player/UserDataHelper.h"

namespace game {

using engine::Log;
using Json = nlohmann::ordered_json;

// Carries no result and is raised after failures too, so a listener has to read the record to
// learn the present state.
engine::Event<> UserDataHelper::OnAccountChange;
UserDataHelper::ConfirmAsker UserDataHelper::askConfirm;

namespace {

std::string AccessToken() {
  return FacebookManager::Instance() ? FacebookManager::Instance()->AccessToken() : std::string();
}

void Raise() {
  UserDataHelper::OnAccountChange.Invoke();
}

}  // namespace

// Takes a snapshot of the five fields AppendDataFacebook overwrites; the record's own email is not
// among them. The braces fill SignInFields by position, so the order must match its members, and
// PutBack must cover the same fields.
UserDataHelper::SignInFields UserDataHelper::FieldsOf(const UserDataModel& r) {
  return {r.facebook_id, r.facebook_name, r.profile.facebook_id, r.profile.facebook_name, r.profile.email};
}

void UserDataHelper::PutBack(UserDataModel& r, const SignInFields& f) {
  r.facebook_id = f.facebook_id;
  r.facebook_name = f.facebook_name;
  r.profile.facebook_id = f.profile_facebook_id;
  r.profile.facebook_name = f.profile_facebook_name;
  r.profile.email = f.profile_email;
}

// The profile from FBLogin goes through FBCallBack and LinkFacebookDataToParse to ResolveLogin,
// which settles the callback. The Raise at the end of the lambda does not wait for the backend's
// reply; the reply path raises again itself.
void UserDataHelper::LogInWithFacebook(Done callback) {
  FacebookManager* facebook = FacebookManager::Instance();
  if (!facebook) {
    if (callback) callback(false);
    Raise();
    return;
  }
  facebook->FBLogin([this, callback = std::move(callback)](const FBProfile* profile) {
    if (profile)
      FBCallBack(profile, callback);
    else if (callback)
      callback(false);
    Raise();
  });
}

void UserDataHelper::FBCallBack(const FBProfile* fbProfile, Done act) {
  if (!user_data) {
    if (act) act(false);
    return;
  }
  // Taken before the profile is written in, since afterwards the old values are gone and a failed
  // link could not restore them.
  beforeLink_ = FieldsOf(*user_data);
  if (fbProfile) user_data->AppendDataFacebook(fbProfile);
  LinkFacebookDataToParse(std::move(act));
}

void UserDataHelper::LinkFacebookDataToParse(Done callback) {
  if (!user_data) {
    if (callback) callback(false);
    return;
  }
  // A snapshot from FBCallBack is kept, because by now the record already holds the new account. A
  // direct call takes its own.
  if (!beforeLink_) beforeLink_ = FieldsOf(*user_data);
  // Holds UpdateData back until this login is settled, so a record whose link is still open is not
  // sent as an update.
  linkConfirmed_ = false;
  const Json parameters{{"user_data_raw", user_data->ToJson().dump()}, {"access_token", AccessToken()}};
  LocalParserInitialize::CallFunction(
      "Login", parameters, [this, callback = std::move(callback)](const engine::CloudCallResult& result) {
        if (!result.succeeded) {
          Log::Error("error login parse");
          if (beforeLink_ && user_data) PutBack(*user_data, *beforeLink_);
          beforeLink_.reset();
          if (callback) callback(false);
          Raise();
          return;
        }
        ResolveLogin(result.body, callback);
      });
}

// Failures and a conflict with nobody to ask restore the snapshot and report false. A conflict
// that can be asked about waits for the player. A plain login keeps the local record if is_new is
// set and otherwise adopts the backend's.
void UserDataHelper::ResolveLogin(const std::string& replyText, const Done& callback) {
  std::string error;
  const std::optional<CloudLoginModel> login = ReadCloudLoginModel(replyText, &error);
  // Code 2 is a conflict unless the backend's copy is exactly one update ahead and names this same
  // device. With index_update 7 here, a copy at 8 with an equal, non-empty device_sync_name passes
  // without asking; a copy at 9, or one from another device, is a conflict.
  const bool isConflict = login && login->result_code == 2 &&
                          !(login->data && login->data->index_update == user_data->index_update + 1 &&
                            !login->data->device_sync_name.empty() &&
                            login->data->device_sync_name == user_data->device_sync_name);
  if (login && login->result_code == 2 && !isConflict) Log::Error("Sync cung 1 device");
  // A copy to adopt that is not there is as bad as no reply: nothing is replaced.
  if (!login || ((isConflict || !login->is_new) && !login->data)) {
    Log::Error("error login parse" +
               (error.empty() ? std::string(": no record in the reply") : ": " + error));
    if (beforeLink_) PutBack(*user_data, *beforeLink_);
    beforeLink_.reset();
    if (callback) callback(false);
    Raise();
    return;
  }
  Log::Info(std::string("isConflict :") + (isConflict ? "True" : "False"));
  if (isConflict && !askConfirm) {
    // Nobody to ask: neither copy is given up and nothing is sent for this link.
    Log::Warning("The backend holds another copy of this account and there is no way to ask the player");
    if (beforeLink_) PutBack(*user_data, *beforeLink_);
    beforeLink_.reset();
    if (callback) callback(false);
    Raise();
    return;
  }
  // The snapshot has no further use: a yes replaces the whole record, and a no clears the sign-in
  // fields through UnlinkFBAndParse.
  beforeLink_.reset();
  if (isConflict) {
    // The answer may come after this function has returned, so the lambda keeps its own share of
    // the record.
    std::shared_ptr<UserDataModel> copy = login->data;
    auto answer = [this, copy, callback](bool yes) {
      if (yes) {
        Adopt(copy);
        SaveLocal();
        if (callback) callback(true);
      } else {
        UnlinkFBAndParse();
        if (callback) callback(false);
      }
      Raise();
    };
    askConfirm(kConflictTitle, kConflictMessage, answer);
    return;
  }
  if (login->is_new) {
    Log::Info("Is new user");
    linkConfirmed_ = true;
  } else {
    Adopt(login->data);  // saved by the next periodic or pause save
  }
  if (callback) callback(true);
  Raise();
}

// Lowered by one so the next update (which adds one before sending) sends the backend's own value.
void UserDataHelper::Adopt(std::shared_ptr<UserDataModel> copy) {
  // A copy at 8 is held as 7, and UpdateData raises it to 8 again before sending.
  copy->index_update -= 1;
  user_data = std::move(copy);
  linkConfirmed_ = true;
}

void UserDataHelper::UpdateData() {
  if (!IsLogin() || !linkConfirmed_) return;
  Log::Info("update data");
  // Raised before ToJson runs, so the record that is sent carries the new number.
  user_data->index_update += 1;
  LocalParserInitialize::CallFunction(
      "UpdateUserData", {{"user_data_raw", user_data->ToJson().dump()}, {"access_token", AccessToken()}},
      nullptr);
}

void UserDataHelper::LogOutFB() {
  UnlinkFBAndParse();
}

// Clears the sign-in fields but leaves diamonds, songs and other progress. The save comes after
// the clearing, so the unlinked state is what gets stored.
void UserDataHelper::UnlinkFBAndParse() {
  linkConfirmed_ = false;
  if (user_data) user_data->UnlinkFB();
  if (FacebookManager::Instance()) FacebookManager::Instance()->FBLogOut();
  SaveLocal();
  Raise();
}

void UserDataHelper::LogInWithApple(Done callback) {
  AppleLoginManager* apple = AppleLoginManager::Instance();
  // One handler serves both paths, so without an AppleLoginManager the caller still gets false and
  // listeners are still told.
  auto done = [this, callback = std::move(callback)](bool success, const std::string& id,
                                                     const std::string& name) {
    Log::Info(fmt::format("apple login res :: {0} id :{1} name:{2}", success ? "True" : "False", id, name));
    if (success && user_data) {
      user_data->profile.appleID = id;
      user_data->profile.appleName = name;
      SaveLocal();
    }
    if (callback) callback(success);
    Raise();
  };
  if (apple)
    apple->SignInWithApple(std::move(done));
  else
    done(false, "", "");
}

void UserDataHelper::LogOutApple() {
  if (user_data) {
    user_data->profile.appleID.clear();
    user_data->profile.appleName.clear();
  }
  SaveLocal();
  Raise();
}

// Neither saves nor raises; the caller does both. The snapshot is dropped too, or a login reply
// still under way could write the old account into the new record.
void UserDataHelper::ReplaceWithNewRecord() {
  user_data = UserDataModel::Create();
  linkConfirmed_ = false;
  beforeLink_.reset();
}

void UserDataHelper::DeleteDataOnParse(std::function<void()> callback) {
  const std::string account = user_data ? user_data->profile.facebook_id : std::string();
  if (account.empty()) {
    ReplaceWithNewRecord();
    // Supplies the SaveLocal and Raise that ReplaceWithNewRecord leaves out.
    LogOutApple();
    if (callback) callback();
    return;
  }
  LocalParserInitialize::CallFunction(
      "DeleteAccount", {{"facebook_id", account}, {"access_token", AccessToken()}},
      [this, account, callback = std::move(callback)](const engine::CloudCallResult& result) {
        Log::Info("Delete Acount");
        if (result.succeeded) {
          // Signed out as well, so the next start does not link the account again.
          if (FacebookManager::Instance()) FacebookManager::Instance()->FBLogOut();
        } else {
          // Kept for RetryPendingAccountDelete, since the record that held the id is replaced just
          // below. Facebook is not signed out here, as the retry asks it for a token.
          engine::Settings::SetString(kPendingDeleteKey, account);
          engine::Settings::Save();
        }
        ReplaceWithNewRecord();
        SaveLocal();
        Raise();
        if (callback) callback();
      });
}

bool UserDataHelper::HasPendingAccountDelete() const {
  return !engine::Settings::GetString(kPendingDeleteKey).empty();
}

// Expects HasPendingAccountDelete to be true, since the stored id is sent as it is.
void UserDataHelper::RetryPendingAccountDelete(Done settled) {
  const std::string account = engine::Settings::GetString(kPendingDeleteKey);
  LocalParserInitialize::CallFunction(
      "DeleteAccount", {{"facebook_id", account}, {"access_token", AccessToken()}},
      [account, settled = std::move(settled)](const engine::CloudCallResult& result) {
        // 401/403/404 and the like will not change on a retry with this sign-in; 429 and 5xx may.
        const bool hopeless =
            !result.succeeded && result.status >= 400 && result.status < 500 && result.status != 429;
        // A 403 drops the key, while a 429 or 503 keeps it for another try.
        if (result.succeeded || hopeless) {
          if (hopeless)
            Log::Error(
                fmt::format("The delete of an earlier account cannot be sent ({}); dropped", result.error));
          engine::Settings::DeleteKey(kPendingDeleteKey);
          engine::Settings::Save();
        }
        if (result.succeeded && FacebookManager::Instance()) FacebookManager::Instance()->FBLogOut();
        // True means that nothing is left pending, not that the delete went through.
        if (settled) settled(result.succeeded || hopeless);
      });
}

}  // namespace game
