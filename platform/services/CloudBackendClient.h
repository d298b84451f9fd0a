#pragma once
// The cloud backend as the game uses it: named functions called with JSON parameters, answered by
// a JSON object. Completions run on the main thread on a later frame, never inside Call.
//
// HttpCloudBackendClient speaks to our own backend: POST {server}/functions/NAME with the
// parameters as the JSON body and the headers X-Application-Id and X-Client-Key, 10 s at most.
// Only a 200 reply is a successful call; any other status, a transport error or a time-out
// is a failed one (its body is kept for the log).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/FrameTasks.h"

namespace engine {

struct CloudCallResult {
  bool succeeded = false;
  long status = 0;    // the HTTP status; 0 when no answer came
  std::string body;   // the reply's text (also of a refusal)
  std::string error;  // empty on success; else the status line or what went wrong
};

class CloudBackendClient {
 public:
  using Done = std::function<void(const CloudCallResult&)>;

  virtual ~CloudBackendClient() = default;
  virtual void Call(const std::string& function, const nlohmann::ordered_json& parameters, Done done) = 0;
};

class HttpCloudBackendClient : public CloudBackendClient {
 public:
  static constexpr double kCallTimeout = 10.0;

  // server: the address without the final "/" ("http://127.0.0.1:8080").
  HttpCloudBackendClient(std::string server, std::string applicationId, std::string clientKey);
  // From the build settings "backendServer", "backendAppId" and "backendClientKey".
  static HttpCloudBackendClient FromBuildSettings();

  void Call(const std::string& function, const nlohmann::ordered_json& parameters, Done done) override;
  int InFlight() const { return tasks_.Pending(); }

 private:
  std::string server_;
  std::string applicationId_;
  std::string clientKey_;
  FrameTasks tasks_;
};

}  // namespace engine
