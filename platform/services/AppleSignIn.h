#pragma once
// Sign in with Apple as the game uses it. It exists on Apple's platforms only; on this one
// UnsupportedAppleSignIn says so and every call fails softly.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class AppleSignIn {
 public:
  enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };
  struct Credential {
    std::string userId;
    std::optional<std::string> nickname;  // when the credential carries a full name
  };
  struct Failure {
    std::string code;  // the authorisation error's name ("Canceled")
    std::string message;
  };

  virtual ~AppleSignIn() = default;
  virtual bool IsSupported() const = 0;
  virtual void SetRevokedHandler(std::function<void(const std::string& text)> handler) = 0;
  virtual void GetCredentialState(
      const std::string& userId,
      std::function<void(std::optional<CredentialState>, const Failure&)> done) = 0;
  // With the e-mail and full-name scopes.
  virtual void SignIn(std::function<void(std::optional<Credential>, const Failure&)> done) = 0;
  virtual void Update() = 0;  // delivers pending answers
};

class UnsupportedAppleSignIn : public AppleSignIn {
 public:
  bool IsSupported() const override { return false; }
  void SetRevokedHandler(std::function<void(const std::string&)>) override {}
  void GetCredentialState(const std::string&,
                          std::function<void(std::optional<CredentialState>, const Failure&)> done) override {
    if (done) done(std::nullopt, {"NotHandled", "Sign in with Apple is not available here"});
  }
  void SignIn(std::function<void(std::optional<Credential>, const Failure&)> done) override {
    if (done) done(std::nullopt, {"NotHandled", "Sign in with Apple is not available here"});
  }
  void Update() override {}
};

}  // namespace engine
