/*
 * Keeps weak references to sent requests and, at each BeginFrame, moves the results of finished
 * transfers into them. Track installs the frame hook and adds to the list; Poll removes an entry
 * once its request is gone, is done or has taken its results.
 */
#include "platform/net/HttpPoller.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"

namespace engine {
namespace {

struct Watched {
  std::vector<std::weak_ptr<HttpRequest>> requests;  // a request dropped by its owner was aborted
  Subscription frameHook;
  bool waitForRequests = false;
  double maxWaitSeconds = HttpPoller::kMaxWaitSeconds;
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

void HttpPoller::SetWaitForRequests(bool wait, double maxSeconds) {
  TheWatched().waitForRequests = wait;
  TheWatched().maxWaitSeconds = maxSeconds;
}

void HttpPoller::Poll() {
  // Copied once, so one pass uses the same settings throughout. The limit applies to each request
  // in turn: two silent ones at 30 s can hold a frame for 60 s.
  const bool wait = TheWatched().waitForRequests;
  const double maxSeconds = TheWatched().maxWaitSeconds;
  std::erase_if(TheWatched().requests, [wait, maxSeconds](const std::weak_ptr<HttpRequest>& weak) {
    std::shared_ptr<HttpRequest> request = weak.lock();
    // An aborted request is already done; taking results now would overwrite its abort error.
    if (!request || request->isDone()) return true;
    if (wait && !request->WaitForTransfer(maxSeconds))
      Log::Warning(
          fmt::format("HttpRequest: no answer from {} in {} s; the run goes on without waiting for "
                      "it, so it may not repeat exactly",
                      request->url(), maxSeconds));
    return request->TakeResults();
  });
}

}  // namespace engine
