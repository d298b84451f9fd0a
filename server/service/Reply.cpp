/*
 * Makes the replies that routes send and turns refusals into them. DumpJson writes the JSON for
 * both body builders. A RequestError carries its status and retry delay up the stack until ToReply
 * builds the body, with the short code from ErrorCode.
 */
#include "server/service/Reply.h"

#include <chrono>

namespace server {

Clock SystemClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

std::string DumpJson(const Json& json) {
  // Replace, not throw, on bad UTF-8: stored texts were checked on the way in.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Reply Reply::FromJson(int status, const Json& json) {
  return Reply{status, DumpJson(json), "application/json", {}};
}

// Splices the member in as text, which saves parsing it. It is not checked, so it must already be
// valid JSON, and `head` must be an object.
Reply Reply::FromJsonWithMember(int status, const Json& head, const std::string& name,
                                const std::string& member_json) {
  std::string body = DumpJson(head);  // "{...}"
  body.pop_back();
  // After the closing brace is dropped, an empty head leaves just "{" and takes no comma; {"a":1}
  // leaves more and needs one.
  if (body.size() > 1) body += ',';
  // Dumping the name as JSON adds the quotes and escapes.
  body += DumpJson(Json(name));
  body += ':';
  body += member_json;
  body += '}';
  return Reply{status, std::move(body), "application/json", {}};
}

RequestError::RequestError(int status, const std::string& message, std::int64_t retry_after_seconds)
    : std::runtime_error(message), status_(status), retry_after_seconds_(retry_after_seconds) {}

Reply RequestError::ToReply() const {
  Reply reply = Reply::FromJson(status_, Json{{"error", ErrorCode(status_)}, {"message", what()}});
  if (retry_after_seconds_ > 0)
    reply.headers.emplace_back("Retry-After", std::to_string(retry_after_seconds_));
  return reply;
}

const char* ErrorCode(int status) {
  switch (status) {
    case 400:
      return "bad_request";
    case 401:
      return "unauthorized";
    case 403:
      return "forbidden";
    case 404:
      return "not_found";
    case 405:
      return "method_not_allowed";
    case 409:
      return "conflict";
    case 413:
      return "too_large";
    case 429:
      return "rate_limited";
    case 503:
      return "unavailable";
    default:
      // A 502 gives "internal", a 418 "error".
      return status >= 500 ? "internal" : "error";
  }
}

}  // namespace server
