/*
 * Links the sign-in service to the user id kept in the settings. Start registers the revocation
 * handler and checks an id stored earlier, Update drives the service, and a successful sign-in
 * stores the new id before telling the caller. Every call to the service is guarded by
 * Supported(), as there may be none.
 */
#include "player/AppleLoginManager.h"

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace game {

using engine::AppleSignIn;
using engine::Log;

void AppleLoginManager::Start() {
  if (!Supported()) {
    // The normal case on this platform, not a fault: noted, never an error of every start.
    Log::Info("[AppleSignIn] unsuport platform");
    return;
  }
  InitializeSelf();
}

void AppleLoginManager::InitializeSelf() {
  // The handler captures this, so the manager must still exist whenever the service calls it.
  service_->SetRevokedHandler([this](const std::string& text) {
    Log::Info("Received revoked callback " + text);
    DeleteID();
  });
  if (engine::Settings::HasKey(AppleUserIdKey))
    CheckCredentialStatusForUserId(engine::Settings::GetString(AppleUserIdKey));
}

void AppleLoginManager::Update() {
  if (Supported()) service_->Update();
}

void AppleLoginManager::SignInWithApple(Completed onCompleted) {
  if (!Supported()) {
    // Runs before SignInWithApple returns, so callers must be ready for an immediate answer.
    if (onCompleted) onCompleted(false, "", "");
    return;
  }
  Log::Info("APPLE :: prepare login");
  service_->SignIn(
      [this, onCompleted = std::move(onCompleted)](std::optional<AppleSignIn::Credential> credential,
                                                   const AppleSignIn::Failure& failure) {
        if (!credential) {
          Log::Warning("Sign in with Apple failed " + failure.code + " " + failure.message);
          if (onCompleted) onCompleted(false, "", "");
          return;
        }
        // Stored before onCompleted runs, so UserId() already gives the new id inside the
        // callback.
        SetID(credential->userId);
        Log::Info("APPLE ::" + credential->userId);
        std::string name = "User_" + credential->userId;
        // Without a nickname the name is made from the id: "001" gives "User_001".
        if (credential->nickname) {
          name = *credential->nickname;
          Log::Info("APPLE NICKNAME ::" + name);
        }
        if (onCompleted) onCompleted(true, credential->userId, name);
      });
}

void AppleLoginManager::CheckCredentialStatusForUserId(const std::string& id) {
  if (!Supported()) return;
  service_->GetCredentialState(id, [](std::optional<AppleSignIn::CredentialState> state,
                                      const AppleSignIn::Failure& failure) {
    // A failed query proves nothing about the credential, so the stored id is kept.
    if (!state) {
      Log::Warning("Error while trying to get credential state " + failure.code + " " + failure.message);
      return;
    }
    if (*state == AppleSignIn::CredentialState::Revoked || *state == AppleSignIn::CredentialState::NotFound)
      engine::Settings::DeleteKey(AppleUserIdKey);
  });
}

void AppleLoginManager::SetID(const std::string& id) {
  engine::Settings::SetString(AppleUserIdKey, id);
  userId_ = id;
}

void AppleLoginManager::DeleteID() {
  engine::Settings::DeleteKey(AppleUserIdKey);
  userId_.clear();
}

}  // namespace game
