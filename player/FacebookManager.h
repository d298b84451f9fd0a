#pragma once
// The social sign-in as the game uses it: the session, the player's profile and friends, and the
// picture address of a player. At start-up an open session is linked to the backend once the
// player record is loaded (after a delete that an earlier run could not send has gone through).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SingletonComponent.h"
#include "platform/services/SocialSignIn.h"
#include "player/FBProfile.h"

namespace game {

class FacebookManager : public engine::SingletonComponent<FacebookManager> {
 public:
  // nullptr: no profile (not signed in, cancelled, failed).
  using ProfileCallback = std::function<void(const FBProfile*)>;
  using FriendsCallback = std::function<void(const FBProfileFriends*)>;

  static const std::vector<std::string> permissions;  // "public_profile", "email"
  // A failed pending delete is tried again after this much game time.
  static constexpr float kPendingDeleteRetrySeconds = 30.0f;

  // Without a service, sign-in is never initialised and the game plays signed out.
  FacebookManager() = default;
  explicit FacebookManager(std::unique_ptr<engine::SocialSignIn> service) : service_(std::move(service)) {}
  engine::SocialSignIn* Service() const { return service_.get(); }

  // The completion of the automatic link at start-up; the profile view replaces it with its refresh.
  std::function<void(bool)> OnLinkFacebookDataToParse = [](bool) {};

  void Init();
  void OnInitSuccess();
  bool IsLoggedIn() const;
  bool IsInitialized() const { return service_ && service_->IsInitialized(); }
  std::string AccessToken() const { return service_ ? service_->AccessToken() : std::string(); }
  void FBLogin(ProfileCallback callBack);
  void FBLogOut();
  void GetInfoFacebookProfile(ProfileCallback callBack);
  void GetListFriendInfo(FriendsCallback callback);
  std::string AvatarUrl() const;
  static std::string GetAvatarUrl(const std::string& facebookId);

  void Update() override;

 protected:
  void OnSingletonAwake() override;

 private:
  std::unique_ptr<engine::SocialSignIn> service_;
  bool waitingToLink_ = false;
  bool deleteInFlight_ = false;
  float retryDeleteIn_ = 0.0f;
};

}  // namespace game
