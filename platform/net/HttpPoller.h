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

 private:
  static void Poll();
};

}  // namespace engine
