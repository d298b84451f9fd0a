/*
 * Fetches configuration values over HTTP and makes them visible in two steps. Fetch stores a valid
 * reply in fetched_, and Activate copies it to active_, so readers see no change until activation.
 * Completions go through tasks_.
 */
#include "platform/services/RemoteConfigClient.h"

#include <nlohmann/json.hpp>

#include "platform/net/HttpRequest.h"
#include "platform/storage/BuildSettings.h"

namespace engine {
namespace {

bool IsHttp(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

// One malformed entry rejects the whole reply, so a partial list is never returned. An empty array
// is valid and gives an empty list. A number 3 becomes "3" and true becomes "true".
std::optional<RemoteConfigClient::Parameters> ReadParametersReply(const std::string& body) {
  const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
  if (!reply.is_object()) return std::nullopt;
  const auto list = reply.find("parameters");
  if (list == reply.end() || !list->is_array()) return std::nullopt;
  RemoteConfigClient::Parameters parameters;
  for (const auto& entry : *list) {
    if (!entry.is_object()) return std::nullopt;
    const auto key = entry.find("key");
    const auto value = entry.find("value");
    if (key == entry.end() || !key->is_string() || value == entry.end()) return std::nullopt;
    parameters.emplace_back(key->get<std::string>(),
                            value->is_string() ? value->get<std::string>() : value->dump());
  }
  return parameters;
}

std::string HttpRemoteConfigClient::DefaultUrl() {
  if (BuildSettings::Has("remoteConfigUrl")) return BuildSettings::Get("remoteConfigUrl");
  return BuildSettings::Get("backendServer") + "/config/remote";
}

void HttpRemoteConfigClient::CheckAndFixDependencies(std::function<void(int status)> done) {
  // Judges the address alone; nothing is sent.
  const int status = IsHttp(url_) ? kDependencyAvailable : kDependencyUnavailable;
  tasks_.Add([done = std::move(done), status] {
    if (done) done(status);
    return true;
  });
}

void HttpRemoteConfigClient::Fetch(std::function<void(bool taskSucceeded, const std::string& error)> done) {
  status_ = FetchStatus::Pending;
  std::shared_ptr<HttpRequest> request = HttpRequest::Get(url_);
  request->SetTimeout(kFetchTimeout);
  request->Send();
  tasks_.Add([this, request, done = std::move(done)] {
    if (!request->isDone()) return false;
    // Code 0 means no answer came, the one case reported as a failed task. A 404 or an unreadable
    // body still reports true, with FetchStatus::Failure telling the difference.
    if (request->responseCode() == 0) {
      status_ = FetchStatus::Failure;
      if (done) done(false, request->error());
      return true;
    }
    std::optional<Parameters> parameters;
    if (request->responseCode() == 200) parameters = ReadParametersReply(request->text());
    status_ = parameters ? FetchStatus::Success : FetchStatus::Failure;
    // Replaced only by a valid reply, so after a failed fetch Activate applies the last good
    // values.
    if (parameters) fetched_ = std::move(*parameters);
    if (done) done(true, "");
    return true;
  });
}

void HttpRemoteConfigClient::Activate(std::function<void()> done) {
  tasks_.Add([this, done = std::move(done)] {
    // Copied when the task runs, not when Activate is called, so a fetch finishing in between is
    // included.
    active_ = fetched_;
    if (done) done();
    return true;
  });
}

}  // namespace engine
