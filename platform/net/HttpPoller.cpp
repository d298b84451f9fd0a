#include "platform/net/HttpPoller.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/net/HttpRequest.h"

namespace engine {
namespace {

struct Watched {
  std::vector<std::weak_ptr<HttpRequest>> requests;  // a request dropped by its owner was aborted
  Subscription frameHook;
  bool waitForRequests = false;
};

Watched& TheWatched() {
  static Watched watched;
  return watched;
}

}  // namespace

void HttpPoller::Track(const std::shared_ptr<HttpRequest>& request) {
  Watched& watched = TheWatched();
  if (!watched.frameHook.Active())
    watched.frameHook = Engine::AddHook(FramePhase::BeginFrame, [] { Poll(); });
  watched.requests.push_back(request);
}

void HttpPoller::SetWaitForRequests(bool wait) {
  TheWatched().waitForRequests = wait;
}

void HttpPoller::Poll() {
  const bool wait = TheWatched().waitForRequests;
  std::erase_if(TheWatched().requests, [wait](const std::weak_ptr<HttpRequest>& weak) {
    std::shared_ptr<HttpRequest> request = weak.lock();
    if (!request || request->isDone()) return true;
    if (wait) request->WaitForTransfer();
    return request->TakeResults();
  });
}

}  // namespace engine
