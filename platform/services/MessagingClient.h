#pragma once
// The push-messaging service as the game uses it, simulated on the device: registering for a
// registration token and for received messages, and topic subscriptions. The token is derived from
// the device id; messages come from tests or scripted input (Deliver). A registration can be made
// to fail (failNextRegistration) to exercise the game's handling.
#include <functional>
#include <set>
#include <string>

#include "platform/services/FrameTasks.h"

namespace engine {

class MessagingClient {
 public:
  struct Message {
    std::string from;
  };
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const Message& message)>;

  static MessagingClient& Instance();

  std::string failNextRegistration;  // non-empty: the next Register fails with this message

  // Empty on success, else why it failed. The token arrives on a later frame.
  std::string Register(TokenHandler onToken, MessageHandler onMessage);
  void Unregister();
  void Subscribe(const std::string& topic) { topics_.insert(topic); }
  void Unsubscribe(const std::string& topic) { topics_.erase(topic); }
  const std::set<std::string>& Topics() const { return topics_; }

  // A message from the server, handed to the registered handler now (main thread).
  void Deliver(const Message& message);
  // Forgets handlers and topics (tests).
  void Reset();

 private:
  TokenHandler onToken_;
  MessageHandler onMessage_;
  std::set<std::string> topics_;
  FrameTasks tasks_;
};

}  // namespace engine
