#pragma once
// Registers the app for push messages once analytics has started: a new registration token is
// only acknowledged on the main thread (it is neither kept nor logged), a received message is
// logged with its sender. Topic subscriptions go to the messaging service.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class MessageHelper : public engine::Component {
 public:
  static constexpr const char* kStoredTokenKey = "Firebase_Push";

  std::string pushToken;

  void Start() override;
  void OnDestroy() override;

  void OnInitializeFirebase();
  // pushToken, else the settings store's "Firebase_Push", else empty.
  std::string GetToken() const;
  void Subcribe(const std::string& pushType);
  void UnSubcribe(const std::string& pushType);
  void Send(const std::string& message);

 private:
  engine::Subscription analyticsStarted_;
  bool registered_ = false;
};

}  // namespace game
