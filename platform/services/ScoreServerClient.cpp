/*
 * Sends score-server GETs and form POSTs through one shared helper, which starts the request and
 * reports its outcome from a later frame's poll.
 */
#include "platform/services/ScoreServerClient.h"

#include <memory>

#include "platform/net/HttpRequest.h"

namespace engine {
namespace {

void SendAndWatch(FrameTasks& tasks, const std::shared_ptr<HttpRequest>& request,
                  ScoreServerClient::Done done) {
  request->SetTimeout(HttpScoreServerClient::kRequestTimeout).SetWebOnly();
  request->Send();
  tasks.Add([request, done = std::move(done)] {
    if (!request->isDone()) return false;
    // The status is passed on unjudged: code, text and error all go to the caller, who decides
    // what counts as success.
    if (done) done({request->responseCode(), request->text(), request->error()});
    return true;
  });
}

}  // namespace

void HttpScoreServerClient::Get(const std::string& url, Done done) {
  SendAndWatch(tasks_, HttpRequest::Get(url), std::move(done));
}

void HttpScoreServerClient::PostForm(const std::string& url, const Form& fields, Done done) {
  SendAndWatch(tasks_, HttpRequest::Post(url, fields), std::move(done));
}

}  // namespace engine
