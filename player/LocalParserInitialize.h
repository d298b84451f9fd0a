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
