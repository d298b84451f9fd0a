#pragma once
// The main thread's side of web requests: at the start of every frame (the engine's BeginFrame
// phase) it hands the results of finished transfers to their requests.
#include <memory>
#include <vector>

namespace engine {

class HttpRequest;

class HttpPoller {
 public:
  // Watches a sent request until it is done; the first call installs the frame hook.
  static void Track(const std::shared_ptr<HttpRequest>& request);
  // On: every request sent is finished at the start of the next frame, the frame waiting for it.
  // Headless runs turn it on, so a run's timeline does not depend on how fast a file or a server
  // answers and the same command gives the same run. A request still running after `maxSeconds`
  // is no longer waited for (with a warning): a server that never answers must not hang the run.
  static constexpr double kMaxWaitSeconds = 30.0;
  static void SetWaitForRequests(bool wait, double maxSeconds = kMaxWaitSeconds);

 private:
  static void Poll();
};

}  // namespace engine
