#pragma once
// The social sign-in service as the game uses it: initialise, report the app's activation, whether
// a session is open and its access token, sign in with read permissions, sign out, and a GET of the
// profile service ("/me?fields=id,name,email"). Completions run on the main thread on a later frame.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct SignInResult {
  bool signedIn = false;
  bool cancelled = false;
  std::string error;  // why it failed; empty when signed in or cancelled
};

struct ProfileResult {
  bool succeeded = false;
  std::string raw;    // the reply's JSON text
  std::string error;  // why it failed
};

class SocialSignIn {
 public:
  virtual ~SocialSignIn() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsSessionOpen() const = 0;
  // The open session's token, for the backend calls that name the account; empty when none.
  virtual std::string AccessToken() const = 0;
  virtual void SignIn(const std::vector<std::string>& permissions,
                      std::function<void(const SignInResult&)> done) = 0;
  virtual void SignOut() = 0;
  // `query` as the profile service takes it: "/me?fields=id,name,email", "me/friends?...".
  virtual void GetProfile(const std::string& query, std::function<void(const ProfileResult&)> done) = 0;
};

}  // namespace engine
