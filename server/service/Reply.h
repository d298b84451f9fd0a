#pragma once
// What a route answers, and the refusal every reader throws for bad input.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace server {

using Json = nlohmann::ordered_json;

// Milliseconds since 1970 UTC; injected so that tests step time by hand.
using Clock = std::function<std::int64_t()>;
Clock SystemClock();

struct Reply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;

  static Reply FromJson(int status, const Json& json);
  // `head` (an object) with one more member, `name`, whose value is JSON text made by DumpJson.
  static Reply FromJsonWithMember(int status, const Json& head, const std::string& name,
                                  const std::string& member_json);
};

// JSON text as replies carry it.
std::string DumpJson(const Json& json);

// A request the server refuses: the status and {"error", "message"}. Nothing is stored.
class RequestError : public std::runtime_error {
 public:
  RequestError(int status, const std::string& message, std::int64_t retry_after_seconds = 0);
  int status() const { return status_; }
  Reply ToReply() const;

 private:
  int status_;
  std::int64_t retry_after_seconds_;  // sent as Retry-After when above 0
};

// The short code for a status ("bad_request", "unauthorized", ...).
const char* ErrorCode(int status);

}  // namespace server
