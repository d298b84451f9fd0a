/*
 * Runs the player's sign-in session through the service and answers callers with a profile, a
 * friends list or nullptr. At start-up an initialised service with an open session only raises a
 * flag. Update then holds the link back until the player record is loaded and a pending account
 * delete is settled, and hands the fetched profile to UserDataHelper.
 */
#include "player/FacebookManager.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/BuildSettings.h"
#include "player/UserDataHelper.h"

namespace game {

using engine::Log;

const std::vector<std::string> FacebookManager::permissions = {"public_profile", "email"};

void FacebookManager::OnSingletonAwake() {
  if (IsInitialized()) {
    service_->ActivateApp();
    FBLogin(nullptr);
  } else {
    Init();
  }
}

void FacebookManager::Init() {
  if (!service_) {
    Log::Warning("No sign-in service; playing signed out");
    return;
  }
  service_->Initialize([this] { OnInitSuccess(); });
}

void FacebookManager::OnInitSuccess() {
  if (IsLoggedIn()) waitingToLink_ = true;  // Update links once the record is loaded
}

void FacebookManager::Update() {
  if (!waitingToLink_) return;
  UserDataHelper* helper = UserDataHelper::instance;
  // The flag stays set on these returns, so the next frame checks again; deleteInFlight_ keeps a
  // second delete from going out while the first is unanswered.
  if (!helper || !helper->IsInit() || deleteInFlight_) return;
  if (helper->HasPendingAccountDelete()) {
    // Starts at 0, so the first attempt is immediate; after an unsettled one, 30 s at 60 frames a
    // second is about 1800 passes through here.
    if ((retryDeleteIn_ -= engine::Time::deltaTime) > 0.0f) return;
    deleteInFlight_ = true;
    helper->RetryPendingAccountDelete([this](bool settled) {
      deleteInFlight_ = false;
      retryDeleteIn_ = settled ? 0.0f : kPendingDeleteRetrySeconds;
    });
    return;
  }
  // Cleared before the request, otherwise every frame until the reply would start another link.
  waitingToLink_ = false;
  if (!IsLoggedIn()) return;  // the pending delete signed out
  GetInfoFacebookProfile([this](const FBProfile* profile) {
    // The handler is read when the profile arrives, so one put in place meanwhile is the one used.
    // A null profile is passed on as well.
    if (UserDataHelper::instance) UserDataHelper::instance->FBCallBack(profile, OnLinkFacebookDataToParse);
  });
}

bool FacebookManager::IsLoggedIn() const {
  return service_ && service_->IsSessionOpen();
}

void FacebookManager::FBLogin(ProfileCallback callBack) {
  if (!IsInitialized()) {
    Log::Error("Facebook not Init yet");
    if (callBack) callBack(nullptr);
    return;
  }
  if (IsLoggedIn()) return GetInfoFacebookProfile(std::move(callBack));
  service_->SignIn(permissions, [this, callBack = std::move(callBack)](const engine::SignInResult& result) {
    // The open session decides success; the result is read only to word the log line.
    if (IsLoggedIn()) return GetInfoFacebookProfile(callBack);
    Log::Error("Facebook Login Failed:" + (result.cancelled ? std::string("cancelled") : result.error));
    if (callBack) callBack(nullptr);
  });
}

void FacebookManager::FBLogOut() {
  if (IsInitialized()) service_->SignOut();
}

void FacebookManager::GetInfoFacebookProfile(ProfileCallback callBack) {
  if (!service_) {
    if (callBack) callBack(nullptr);
    return;
  }
  service_->GetProfile("/me?fields=id,name,email",
                       [callBack = std::move(callBack)](const engine::ProfileResult& r) {
                         const std::optional<FBProfile> profile =
                             r.succeeded && !r.raw.empty() ? FBProfile::FromJson(r.raw) : std::nullopt;
                         // An empty id counts as a failure because UserDataHelper takes an empty
                         // facebook_id to mean signed out.
                         if (!profile || profile->id.empty()) {
                           Log::Error("empty profile fb");
                           if (callBack) callBack(nullptr);
                           return;
                         }
                         // Points at a local of this completion, so the receiver must copy what it
                         // wants to keep.
                         if (callBack) callBack(&*profile);
                       });
}

void FacebookManager::GetListFriendInfo(FriendsCallback callback) {
  if (!service_) {
    if (callback) callback(nullptr);
    return;
  }
  service_->GetProfile("me/friends?fields=id,name&limit=5000",
                       [callback = std::move(callback)](const engine::ProfileResult& r) {
                         const std::optional<FBProfileFriends> friends =
                             r.succeeded && !r.raw.empty() ? FBProfileFriends::FromJson(r.raw) : std::nullopt;
                         // nullptr means the request or the reading failed; a reply without a list
                         // still arrives as an object whose Count() is 0. It too lives only for
                         // this call.
                         if (callback) callback(friends ? &*friends : nullptr);
                       });
}

std::string FacebookManager::AvatarUrl() const {
  return GetAvatarUrl(UserDataHelper::instance ? UserDataHelper::instance->FacebookId() : std::string());
}

// No app token in the address: it holds the app secret and would leak into every address, log and
// cached file name.
std::string FacebookManager::GetAvatarUrl(const std::string& facebookId) {
  return engine::BuildSettings::Get("identityServer") + facebookId + "/picture?type=square";
}

}  // namespace game
