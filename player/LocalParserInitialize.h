#pragma once
// The game's entry to the cloud backend: calls a named function and hands the completion to the
// main thread (MainThread::Do). The client is the HTTP one aimed at the build settings unless the
// component was made with another. Every finished call is noted (function, status,
// result_code) for the run report.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/CloudBackendClient.h"
#include "player/CloudModels.h"

namespace game {

class LocalParserInitialize : public engine::Component {
 public:
  struct CallNote {
    std::string function;
    long status = 0;
    std::optional<int> result_code;  // when the reply carried one
  };

  static LocalParserInitialize* instance;

  LocalParserInitialize() = default;
  explicit LocalParserInitialize(std::unique_ptr<engine::CloudBackendClient> client)
      : client_(std::move(client)) {}

  // The completion runs on the main thread on a later frame; without a component every call fails.
  static void CallFunction(const std::string& function, const nlohmann::ordered_json& parameters,
                           engine::CloudBackendClient::Done done);
  // The leaderboards. A reply that fails (or cannot be read) reaches `atc` as nullptr.
  static void GetTopLeaderBoard(std::function<void(const CloudLeaderboard*)> atc);
  static void GetTopEachSongLeaderBoard(int song_id,
                                        std::function<void(const CloudEachSongLeaderboard*)> atc);
  // Reports a run that beat the player's stored best; nothing when not signed in or score <= 0.
  static void UpdateBestScore(int songid, int score);
  // Function names whose call is in flight (only "GetGlobalRanking" is kept to one at a time).
  static std::vector<std::string> processingRequests;
  // Accounts shown as "00000000" "Player" on the per-song boards.
  static std::vector<std::string> hiddenAccounts;
  static constexpr const char* kHiddenId = "00000000";
  static constexpr const char* kHiddenName = "Player";

  bool isInit() const { return client_ != nullptr; }
  int InFlight() const { return inFlight_; }
  const std::vector<CallNote>& Calls() const { return calls_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<engine::CloudBackendClient> client_;
  int inFlight_ = 0;
  std::vector<CallNote> calls_;
};

}  // namespace game
