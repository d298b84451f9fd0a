/*
 * Simulates push messaging within the process: one shared client holds the handlers and topics,
 * the token comes from a queued task, and Deliver calls the message handler directly.
 */
#include "platform/services/MessagingClient.h"

#include "platform/storage/AppInfo.h"

namespace engine {

MessagingClient& MessagingClient::Instance() {
  static MessagingClient client;
  return client;
}

std::string MessagingClient::Register(TokenHandler onToken, MessageHandler onMessage) {
  // The exchange clears the message, so only one registration fails; earlier handlers stay in
  // place.
  if (!failNextRegistration.empty()) return std::exchange(failNextRegistration, std::string());
  onToken_ = std::move(onToken);
  onMessage_ = std::move(onMessage);
  // onToken_ is read when the task runs, so an Unregister before then suppresses the token.
  tasks_.Add([this] {
    if (onToken_) onToken_("sim-" + AppInfo::DeviceId());
    return true;
  });
  return "";
}

void MessagingClient::Unregister() {
  onToken_ = nullptr;
  onMessage_ = nullptr;
}

void MessagingClient::Deliver(const Message& message) {
  if (onMessage_) onMessage_(message);
}

void MessagingClient::Reset() {
  Unregister();
  topics_.clear();
  failNextRegistration.clear();
}

}  // namespace engine
