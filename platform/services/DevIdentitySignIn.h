#pragma once
// The sign-in service of our own backend's "/idp/" (an account is a name, no password, loopback
// only on the server's side). Signing in asks the player for an account name (the game shows the
// "SignIn" popup; nothing or an empty name is a cancelled sign-in) and POSTs it to
// {identityServer}signin; the profile queries "/me..." go to {identityServer}me... with the token
// as a bearer.
//
// The open session (token, account id, expiry) is kept in a file only this user can read
// (mode 0600) in the data folder, never in settings, reports or logs; an unexpired one is open at
// the next start. A token goes only over https or to a loopback host; any other address fails the
// call with "Sign-in needs https" before a byte is sent.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/FrameTasks.h"
#include "platform/services/SocialSignIn.h"

namespace engine {

class DevIdentitySignIn : public SocialSignIn {
 public:
  static constexpr double kRequestTimeout = 10.0;
  static constexpr const char* kSessionFileName = "signin.json";
  static constexpr const char* kNeedsHttps = "Sign-in needs https";

  // Answers with the account name, or nothing when the player cancelled.
  using AskAccountName = std::function<void(std::function<void(std::optional<std::string>)> answer)>;
  // Milliseconds since 1970 UTC; injected so tests can age a session.
  using Clock = std::function<std::int64_t()>;

  struct Session {
    std::string token;
    std::string id;
    std::int64_t expiresAtMs = 0;
  };

  // identityServer ends with "/" ("http://127.0.0.1:8080/idp/"); the session file lives in
  // `dataFolder`.
  DevIdentitySignIn(std::string identityServer, std::string dataFolder, AskAccountName ask, Clock clock);

  static bool MayCarryToken(const std::string& url);  // https, or http to a loopback host

  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override {}
  bool IsSessionOpen() const override;
  std::string AccessToken() const override;
  void SignIn(const std::vector<std::string>& permissions,
              std::function<void(const SignInResult&)> done) override;
  void SignOut() override;
  void GetProfile(const std::string& query, std::function<void(const ProfileResult&)> done) override;

  std::string SessionPath() const;

 private:
  void LoadSession();
  std::string SaveSession() const;  // the error, empty when saved
  void PostSignIn(const std::string& account, std::function<void(const SignInResult&)> done);

  std::string server_;
  std::string dataFolder_;
  AskAccountName ask_;
  Clock clock_;
  bool initialized_ = false;
  std::optional<Session> session_;
  FrameTasks tasks_;
};

}  // namespace engine
