#pragma once
// Sign in with Apple: the signed-in user id is kept in the settings store under "AppleUserId" and
// forgotten when the credential is revoked or gone. On a platform without it every sign-in fails
// at once with an empty id and name.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/SingletonComponent.h"
#include "platform/services/AppleSignIn.h"

namespace game {

class AppleLoginManager : public engine::SingletonComponent<AppleLoginManager> {
 public:
  static constexpr const char* AppleUserIdKey = "AppleUserId";
  using Completed = std::function<void(bool success, const std::string& userId, const std::string& name)>;

  // Without a service, the platform is unsupported.
  AppleLoginManager() = default;
  explicit AppleLoginManager(std::unique_ptr<engine::AppleSignIn> service) : service_(std::move(service)) {}

  void SignInWithApple(Completed onCompleted);
  void CheckCredentialStatusForUserId(const std::string& id);
  void SetID(const std::string& id);
  void DeleteID();
  const std::string& UserId() const { return userId_; }

  void Start() override;
  void Update() override;

 private:
  void InitializeSelf();
  bool Supported() const { return service_ && service_->IsSupported(); }

  std::unique_ptr<engine::AppleSignIn> service_;
  std::string userId_;
};

}  // namespace game
