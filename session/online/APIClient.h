#pragma once
// The web client of the challenge's score server. The server's base address (`url`, the setting
// "scoreServer") ends with "/" and the paths are appended to it. Entries are the device's, not an
// account's: `clientMe` carries the device's unique identifier with the name and message the
// player gave. Every finished request is noted (path, status) for the run report.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/ScoreServerClient.h"
#include "session/online/ChallengeModels.h"

namespace game {

class APIClient : public engine::Component {
 public:
  // The reply's text, or nothing when the request failed.
  using OnCompleted = std::function<void(const std::optional<std::string>&)>;
  struct RequestNote {
    std::string path;
    long status = 0;  // 0: no answer
  };
  static constexpr const char* kPostScorePath = "addme";
  static constexpr const char* kAnonymousName = "Anonymous";
  static constexpr const char* kDefaultMessage = "Let's play...";

  std::string url;
  std::optional<ClientInfo> clientMe;  // absent until set

  APIClient() = default;
  explicit APIClient(std::unique_ptr<engine::ScoreServerClient> client) : client_(std::move(client)) {}

  static APIClient* Instance() { return instance_; }

  // clientMe becomes this device's entry with that name and message (score 0).
  void SetClientData(const std::string& name, const std::string& sub);
  static std::string GetID();
  // How the server's list names this device: the SHA-256 of its identifier, in hex.
  static std::string ListID();
  // Sends the run's score as this device's entry to "addme"; once, whatever the answer.
  void PostScoreToServer(std::int32_t score);
  // A form POST to url + path with the one field "data" = jsonData.
  void Post(const std::string& path, const std::string& jsonData, OnCompleted onCompleted);
  void Get(const std::string& path, OnCompleted onCompleted);

  int InFlight() const { return client_ ? client_->InFlight() : 0; }
  const std::vector<RequestNote>& Requests() const { return requests_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Note(const std::string& path, const engine::ScoreServerReply& reply);

  static inline APIClient* instance_ = nullptr;
  std::unique_ptr<engine::ScoreServerClient> client_;
  std::vector<RequestNote> requests_;
};

}  // namespace game
