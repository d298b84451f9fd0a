#pragma once
// The remote-configuration service as the game uses it: a dependency check, a fetch that always
// asks the server, the last fetch's status, activation of the fetched values, and the active
// parameters (keys in server order, values as the server stores them). Every completion runs on
// the main thread on a later frame.
//
// HttpRemoteConfigClient serves it from our own endpoint: the dependency check passes when the
// address is http(s); a fetch is one GET (30 s) whose 200 reply of the form
//   {"parameters": [{"key": "maxContinueCount", "value": "3"}, ...]}
// succeeds; another status or body is a failed fetch, a transport error a failed fetch task.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/FrameTasks.h"

namespace engine {

class HttpRequest;

class RemoteConfigClient {
 public:
  enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };
  static constexpr int kDependencyAvailable = 0;
  static constexpr int kDependencyUnavailable = 1;
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~RemoteConfigClient() = default;
  virtual void CheckAndFixDependencies(std::function<void(int status)> done) = 0;
  // `done` gets false with a message when the fetch task itself failed (no answer at all).
  virtual void Fetch(std::function<void(bool taskSucceeded, const std::string& error)> done) = 0;
  virtual FetchStatus LastFetchStatus() const = 0;
  virtual void Activate(std::function<void()> done) = 0;
  virtual const Parameters& ActiveParameters() const = 0;
};

// The reply of a fetch: the parameters in server order, or none when the body is not of that form.
// Values that are not text are kept as their JSON text.
std::optional<RemoteConfigClient::Parameters> ReadParametersReply(const std::string& body);

class HttpRemoteConfigClient : public RemoteConfigClient {
 public:
  static constexpr double kFetchTimeout = 30.0;

  // The build setting "remoteConfigUrl", else "/config/remote" on the "backendServer".
  static std::string DefaultUrl();

  explicit HttpRemoteConfigClient(std::string url) : url_(std::move(url)) {}

  void CheckAndFixDependencies(std::function<void(int status)> done) override;
  void Fetch(std::function<void(bool taskSucceeded, const std::string& error)> done) override;
  FetchStatus LastFetchStatus() const override { return status_; }
  void Activate(std::function<void()> done) override;
  const Parameters& ActiveParameters() const override { return active_; }

 private:
  std::string url_;
  FetchStatus status_ = FetchStatus::Success;
  Parameters fetched_;
  Parameters active_;
  FrameTasks tasks_;
};

}  // namespace engine
