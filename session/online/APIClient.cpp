#include "session/online/APIClient.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/crypto/Sha256.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"

namespace game {

void APIClient::Awake() {
  instance_ = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  if (url.empty() && engine::BuildSettings::Has("scoreServer"))
    url = engine::BuildSettings::Get("scoreServer");
  if (!client_) client_ = std::make_unique<engine::HttpScoreServerClient>();
}

void APIClient::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void APIClient::SetClientData(const std::string& name, const std::string& sub) {
  clientMe = ClientInfo{GetID(), name, sub, 0};
}

std::string APIClient::GetID() {
  return engine::AppInfo::DeviceId();
}

std::string APIClient::ListID() {
  return engine::Sha256::HexDigest(GetID());
}

void APIClient::PostScoreToServer(std::int32_t score) {
  // A score from a run that did not start at the popup (a restart) still needs this device's id:
  // the server keys entries by it, and an empty one would lump every such device together.
  if (!clientMe) clientMe = ClientInfo{GetID(), kAnonymousName, kDefaultMessage, 0};
  clientMe->score = score;
  // Replaced, not thrown: a name cut inside a character must not take the game down.
  Post(kPostScorePath,
       clientMe->ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), nullptr);
}

void APIClient::Post(const std::string& path, const std::string& jsonData, OnCompleted onCompleted) {
  client_->PostForm(
      url + path, {{"data", jsonData}},
      [this, path, onCompleted = std::move(onCompleted)](const engine::ScoreServerReply& reply) {
        Note(path, reply);
        if (!reply.succeeded()) {
          engine::Log::Error(reply.error);
          if (onCompleted) onCompleted(std::nullopt);
          return;
        }
        engine::Log::Info(reply.body);
        if (onCompleted) onCompleted(reply.body);
      });
}

void APIClient::Get(const std::string& path, OnCompleted onCompleted) {
  client_->Get(url + path,
               [this, path, onCompleted = std::move(onCompleted)](const engine::ScoreServerReply& reply) {
                 Note(path, reply);
                 if (!reply.answered()) {
                   engine::Log::Error(reply.error);
                   if (onCompleted) onCompleted(std::nullopt);
                   return;
                 }
                 // An error status still hands its body on: the list reader refuses what is not a list.
                 if (onCompleted) onCompleted(reply.body);
               });
}

void APIClient::Note(const std::string& path, const engine::ScoreServerReply& reply) {
  requests_.push_back({path, reply.status});
}

}  // namespace game
