#pragma once
// The challenge's score server as the game reaches it: a GET of an address, or a POST of form
// fields to one. Completions run on the main thread on a later frame, never inside the call.
//
// HttpScoreServerClient sends each request with a 10 s limit and to http:// or https:// addresses
// only (the server's address is a setting, and a setting can be edited).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/FrameTasks.h"

namespace engine {

struct ScoreServerReply {
  long status = 0;    // the HTTP status; 0 when no answer came
  std::string body;   // the reply's text, also of an error status
  std::string error;  // empty for a 2xx answer; else the status line or what went wrong
  bool answered() const { return status != 0; }
  bool succeeded() const { return error.empty(); }
};

class ScoreServerClient {
 public:
  using Done = std::function<void(const ScoreServerReply&)>;
  using Form = std::vector<std::pair<std::string, std::string>>;

  virtual ~ScoreServerClient() = default;
  virtual void Get(const std::string& url, Done done) = 0;
  virtual void PostForm(const std::string& url, const Form& fields, Done done) = 0;
  virtual int InFlight() const = 0;
};

class HttpScoreServerClient : public ScoreServerClient {
 public:
  static constexpr double kRequestTimeout = 10.0;

  void Get(const std::string& url, Done done) override;
  void PostForm(const std::string& url, const Form& fields, Done done) override;
  int InFlight() const override { return tasks_.Pending(); }

 private:
  FrameTasks tasks_;
};

}  // namespace engine
