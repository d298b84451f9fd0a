/*
 * Connects the app to the push messaging client once analytics is ready. Start registers at once
 * or waits for the OnInited event, OnInitializeFirebase installs the token and message callbacks,
 * and OnDestroy ends the wait and undoes a successful registration. Topic calls go straight to the
 * client.
 */
#include "session/notify/MessageHelper.h"

#include "data/storage/MainThread.h"
#include "platform/core/Log.h"
#include "platform/services/MessagingClient.h"
#include "platform/storage/Settings.h"
#include "session/ads/AnalyticHelper.h"

namespace game {

using engine::MessagingClient;

void MessageHelper::Start() {
  // Analytics may have started before this component did, and waiting for an event already raised
  // could leave the app unregistered.
  if (AnalyticBase::isInited) {
    OnInitializeFirebase();
    return;
  }
  analyticsStarted_ = Analytic_Firebase::OnInited.Subscribe(this, [this] {
    analyticsStarted_.Reset();
    OnInitializeFirebase();
  });
}

void MessageHelper::OnDestroy() {
  analyticsStarted_.Reset();
  if (registered_) MessagingClient::Instance().Unregister();
}

void MessageHelper::OnInitializeFirebase() {
  const std::string error = MessagingClient::Instance().Register(
      [](const std::string& /*token: not kept*/) { MainThread::Do([] {}); },
      [](const MessagingClient::Message& message) {
        engine::Log::Info("FB Received a new message from: " + message.from);
      });
  if (!error.empty()) {
    engine::Log::Error("Error while register FirebaseMessaging events: " + error);
    return;
  }
  // Set only after Register reports no error, so that OnDestroy does not unregister callbacks that
  // were refused.
  registered_ = true;
}

std::string MessageHelper::GetToken() const {
  if (!pushToken.empty()) return pushToken;
  return engine::Settings::GetString(kStoredTokenKey, "");
}

void MessageHelper::Subcribe(const std::string& pushType) {
  MessagingClient::Instance().Subscribe(pushType);
}

void MessageHelper::UnSubcribe(const std::string& pushType) {
  MessagingClient::Instance().Unsubscribe(pushType);
}

void MessageHelper::Send(const std::string& /*message: nothing sends upstream*/) {}

}  // namespace game
