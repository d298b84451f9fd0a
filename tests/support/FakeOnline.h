/*
 * Lets a test script the online answers and read back what was asked. Each fake works on a Shared
 * block that the test can keep hold of after handing the fake over, so both sides see the same
 * state. Calls queue their completion in the fake's own FrameTasks rather than running it inline.
 */
#pragma once
// Stand-ins for the cloud backend and the social sign-in: the backend answers each function with
// the reply queued for it (or fails it), the sign-in has a session and a profile the test sets.
// Completions come on the next frame, as the real ones do; every call is kept for inspection.
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/CloudBackendClient.h"
#include "platform/services/FrameTasks.h"
#include "platform/services/SocialSignIn.h"

namespace testsupport {

class FakeCloudBackend : public engine::CloudBackendClient {
 public:
  struct Sent {
    std::string function;
    nlohmann::ordered_json parameters;
  };
  // Replies queue separately for each function name, first in, first out; sent keeps one call
  // order across all functions.
  struct Shared {
    std::map<std::string, std::deque<engine::CloudCallResult>> replies;
    std::vector<Sent> sent;
  };

  explicit FakeCloudBackend(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  static engine::CloudCallResult Ok(const nlohmann::ordered_json& body) {
    return {true, 200, body.dump(), ""};
  }
  // Marks the call failed whatever the status; NoAnswer uses status 0 because no HTTP reply came.
  static engine::CloudCallResult Status(long status, std::string body = "{}") {
    return {false, status, std::move(body), "HTTP status " + std::to_string(status)};
  }
  static engine::CloudCallResult NoAnswer() { return {false, 0, "", "Cannot connect to destination host"}; }

  // The reply is taken at the time of the call, so one queued afterwards goes to the next call.
  // With a single Status(500) queued, the first call gets it and the second gets success with an
  // empty JSON object, as does a function never given a reply.
  void Call(const std::string& function, const nlohmann::ordered_json& parameters, Done done) override {
    shared_->sent.push_back({function, parameters});
    engine::CloudCallResult result = Ok(nlohmann::ordered_json::object());
    auto& queue = shared_->replies[function];
    if (!queue.empty()) {
      result = queue.front();
      queue.pop_front();
    }
    tasks_.Add([done = std::move(done), result] {
      if (done) done(result);
      return true;
    });
  }

 private:
  std::shared_ptr<Shared> shared_;
  engine::FrameTasks tasks_;
};

class FakeSocialSignIn : public engine::SocialSignIn {
 public:
  struct Shared {
    bool open = false;
    bool signInSucceeds = true;
    std::string token = "token-of-alice";
    std::string profile = R"({"id":"alice","name":"Alice","email":"a@example.org"})";
    int signOuts = 0;
  };
  explicit FakeSocialSignIn(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  void Initialize(std::function<void()> done) override {
    // Set at once, so IsInitialized is already true before done runs.
    initialized_ = true;
    Later([done] {
      if (done) done();
    });
  }
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override {}
  bool IsSessionOpen() const override { return shared_->open; }
  std::string AccessToken() const override { return shared_->open ? shared_->token : ""; }
  void SignIn(const std::vector<std::string>&,
              std::function<void(const engine::SignInResult&)> done) override {
    // The outcome is read when the task runs, so signInSucceeds can still be changed after SignIn.
    // A failed sign-in also closes a session that was open.
    Later([this, done] {
      shared_->open = shared_->signInSucceeds;
      if (done) done({shared_->open, !shared_->open, ""});
    });
  }
  // Takes effect immediately, so a GetProfile still pending reports failure with an empty profile.
  void SignOut() override {
    shared_->open = false;
    ++shared_->signOuts;
  }
  void GetProfile(const std::string&, std::function<void(const engine::ProfileResult&)> done) override {
    Later([this, done] {
      if (done) done({shared_->open, shared_->open ? shared_->profile : "", ""});
    });
  }

 private:
  void Later(std::function<void()> action) {
    tasks_.Add([action] {
      action();
      return true;
    });
  }
  std::shared_ptr<Shared> shared_;
  bool initialized_ = false;
  // Queued actions use this and shared_; declared last, the queue is destroyed before the state
  // they touch.
  engine::FrameTasks tasks_;
};

}  // namespace testsupport
