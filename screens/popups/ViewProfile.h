#pragma once
// The settings popup's header: the player's picture and name, and a tap to sign in. The name is the
// Facebook name, else the Apple name, else "LOGIN TO SAVE DATA". Refreshed on every profile change
// and when the automatic sign-in link at start-up completes. The picture is the player's initial
// on a disc until the avatar box that loads account pictures comes.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ViewProfile : public engine::Component {
 public:
  static constexpr const char* kSignedOutName = "LOGIN TO SAVE DATA";

  engine::Ref<engine::Text> avatarInitial;
  engine::Ref<engine::Text> nameTxt;

  void Refresh();
  void BtnLoginFB_Click();
  void OnFBLogin(bool isSuccess);

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Subscription profileChanged_;
};

}  // namespace game
