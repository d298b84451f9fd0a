/*
 * Turns each backend call into one HTTP POST and one polling task. Call sends the request at once
 * and queues a task in tasks_; that task holds the request until it is done, then builds a
 * CloudCallResult for the callback. The server address and both header values are fixed at
 * construction.
 */
#include "platform/services/CloudBackendClient.h"

#include <memory>
#include <utility>

#include "platform/net/HttpRequest.h"
#include "platform/storage/BuildSettings.h"

namespace engine {

HttpCloudBackendClient::HttpCloudBackendClient(std::string server, std::string applicationId,
                                               std::string clientKey)
    : server_(std::move(server)), applicationId_(std::move(applicationId)), clientKey_(std::move(clientKey)) {
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
}

HttpCloudBackendClient HttpCloudBackendClient::FromBuildSettings() {
  return HttpCloudBackendClient(BuildSettings::Get("backendServer"), BuildSettings::Get("backendAppId"),
                                BuildSettings::Get("backendClientKey"));
}

// The parameters are serialised before Call returns, so the caller need not keep them. The
// function name goes into the path as given, without escaping.
void HttpCloudBackendClient::Call(const std::string& function, const nlohmann::ordered_json& parameters,
                                  Done done) {
  std::shared_ptr<HttpRequest> request =
      HttpRequest::PostBody(server_ + "/functions/" + function, parameters.dump(), "application/json");
  request->SetHeader("X-Application-Id", applicationId_).SetHeader("X-Client-Key", clientKey_);
  request->SetTimeout(kCallTimeout).SetWebOnly();
  request->Send();
  tasks_.Add([request, done = std::move(done)] {
    // Returning false keeps the task queued for the next frame.
    if (!request->isDone()) return false;
    CloudCallResult result;
    result.status = request->responseCode();
    result.body = request->text();
    // A 2xx other than 200 is not an answer the game knows how to read.
    result.succeeded = request->succeeded() && result.status == 200;
    // The request's own error text comes first; a 204 without one gives "HTTP status 204", so a
    // failed result always carries some text.
    result.error = result.succeeded            ? std::string()
                   : !request->error().empty() ? request->error()
                                               : "HTTP status " + std::to_string(result.status);
    if (done) done(result);
    return true;
  });
}

}  // namespace engine
