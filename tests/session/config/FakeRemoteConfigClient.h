/*
 * Each request queues a task in tasks_ that reads the public fields when it runs, not when the
 * request is made, so a test may change them in between. Activation copies parameters into
 * active_, the only set that ActiveParameters returns.
 */
#pragma once
// A remote-configuration client whose every answer the test sets; completions run on the next frame.
#include <memory>
#include <string>

#include "platform/services/RemoteConfigClient.h"

namespace testsupport {

class FakeRemoteConfigClient : public engine::RemoteConfigClient {
 public:
  int dependencyStatus = kDependencyAvailable;
  bool fetchTaskFails = false;
  bool holdFetch = false;  // no answer until Release()
  FetchStatus status = FetchStatus::Success;
  Parameters parameters;
  int fetches = 0;

  void CheckAndFixDependencies(std::function<void(int)> done) override {
    tasks_.Add([this, done = std::move(done)] {
      done(dependencyStatus);
      return true;
    });
  }
  void Fetch(std::function<void(bool, const std::string&)> done) override {
    ++fetches;
    tasks_.Add([this, done = std::move(done)] {
      // Returning false keeps the task waiting, so done is not called until holdFetch is cleared.
      if (holdFetch) return false;
      done(!fetchTaskFails, fetchTaskFails ? "Cannot connect to destination host" : "");
      return true;
    });
  }
  // Independent of fetchTaskFails: a fetch task can succeed while the status reports a failure.
  FetchStatus LastFetchStatus() const override { return status; }
  void Activate(std::function<void()> done) override {
    tasks_.Add([this, done = std::move(done)] {
      active_ = parameters;
      done();
      return true;
    });
  }
  const Parameters& ActiveParameters() const override { return active_; }
  void Release() { holdFetch = false; }

 private:
  Parameters active_;
  engine::FrameTasks tasks_;
};

}  // namespace testsupport
