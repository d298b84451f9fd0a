#pragma once
// A score server that answers each request with the reply queued for its address (200 "{}" when
// none is), on the next frame as the real client does; every request is kept for inspection.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/FrameTasks.h"
#include "platform/services/ScoreServerClient.h"

namespace testsupport {

class FakeScoreServer : public engine::ScoreServerClient {
 public:
  struct Sent {
    std::string method;
    std::string url;
    Form fields;
  };
  struct Shared {
    std::map<std::string, std::deque<engine::ScoreServerReply>> replies;  // by address
    std::vector<Sent> sent;
  };

  explicit FakeScoreServer(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  static engine::ScoreServerReply Ok(std::string body) { return {200, std::move(body), ""}; }
  static engine::ScoreServerReply Status(long status, std::string body) {
    return {status, std::move(body), "HTTP/1.1 " + std::to_string(status)};
  }
  static engine::ScoreServerReply NoAnswer() { return {0, "", "Cannot connect to destination host"}; }

  void Get(const std::string& url, Done done) override { Answer({"GET", url, {}}, std::move(done)); }
  void PostForm(const std::string& url, const Form& fields, Done done) override {
    Answer({"POST", url, fields}, std::move(done));
  }
  int InFlight() const override { return tasks_.Pending(); }

 private:
  void Answer(Sent sent, Done done) {
    engine::ScoreServerReply reply = Ok("{}");
    auto& queue = shared_->replies[sent.url];
    if (!queue.empty()) {
      reply = queue.front();
      queue.pop_front();
    }
    shared_->sent.push_back(std::move(sent));
    tasks_.Add([done = std::move(done), reply] {
      if (done) done(reply);
      return true;
    });
  }

  std::shared_ptr<Shared> shared_;
  engine::FrameTasks tasks_;
};

}  // namespace testsupport
