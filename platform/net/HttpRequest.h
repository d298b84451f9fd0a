#pragma once
// The engine's web request: GET, or POST with form fields or a raw body, over http, https or file://. One
// object per request, shared_ptr-owned. Every request takes at most a limit of body bytes (counted after any
// gzip or brotli decoding, so a small compressed reply cannot grow without bound) and fails when no byte
// arrives for a while (a server that never answers or stops mid-body), besides the optional total time-out.
// Send starts it on the network thread; the main thread sees it finish at the start of a later frame (isDone
// and the results change only then). Destroying a request that is still running aborts it.
//
//   auto request = HttpRequest::Get(url);
//   request->SetTimeout(5);
//   co_await request;  // inside a Routine: sends it if needed and resumes once it is done
//   if (request->succeeded()) Use(request->bytes()); else Log::Error(request->error());
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

struct HttpTransfer;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  struct Passkey {};

 public:
  using Form = std::vector<std::pair<std::string, std::string>>;

  static std::shared_ptr<HttpRequest> Get(std::string url);
  // The fields go as an application/x-www-form-urlencoded body, in the given order.
  static std::shared_ptr<HttpRequest> Post(std::string url, const Form& form);
  // The body goes as it stands, with the given Content-Type ("application/json").
  static std::shared_ptr<HttpRequest> PostBody(std::string url, std::string body,
                                               const std::string& contentType);
  // A GET of one of the game's own files by its path (a cache read), so that no text from outside
  // has to become a file:// address; outside addresses go through Get(url)->SetWebOnly().
  static std::shared_ptr<HttpRequest> GetLocalFile(const std::string& path);

  static constexpr std::uint64_t kDefaultMaxBytes = 64ull * 1024 * 1024;
  static constexpr double kDefaultStallSeconds = 10.0;

  HttpRequest(Passkey, std::string url, bool post, std::string body);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Before Send.
  HttpRequest& SetHeader(std::string name, const std::string& value);
  HttpRequest& SetTimeout(double seconds);  // the whole request; 0 = none (the default)
  // No byte received for this long fails the request ("Request stalled: ..."); 0 = never.
  HttpRequest& SetStallTimeout(double seconds);
  // More body bytes than this fails the request ("Response larger than the 16 MiB limit").
  HttpRequest& SetMaxBytes(std::uint64_t bytes);
  // Only http:// and https:// addresses, for addresses that come from outside (a catalogue row):
  // a file:// one fails without being read. Redirects never lead to a local file in any case.
  HttpRequest& SetWebOnly();

  void Send();   // once; completion is seen on the main thread
  void Abort();  // done at once, with the error "Request aborted"

  const std::string& url() const { return url_; }
  bool isSent() const { return sent_; }
  bool isDone() const { return done_; }
  // Done, without a network error, with an HTTP status 2xx (or a file:// read that worked).
  bool succeeded() const { return done_ && error_.empty(); }
  long responseCode() const { return responseCode_; }  // 0 for network errors and file://
  // Empty on success; otherwise the status line ("HTTP/1.1 404 Not Found") or what went wrong
  // ("Request timeout", "Request stalled: no data for 10 s", "Response larger than the 64 MiB
  // limit", "Cannot connect to destination host", "Request aborted", ...).
  const std::string& error() const { return error_; }
  float downloadProgress() const;                                    // 0..1, 1 once done
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }  // the body, also of an error status
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

  // Awaiting a request inside a Routine.
  struct Awaiter {
    std::shared_ptr<HttpRequest> request;  // kept alive while the routine waits
    bool await_ready();
    void await_suspend(std::coroutine_handle<> routine);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() { return Awaiter{shared_from_this()}; }

 private:
  friend class HttpPoller;
  // Takes the results of a transfer the network thread has finished; false while it runs.
  bool TakeResults();
  // Blocks until the network thread has finished the transfer (sent requests only), at most
  // `maxSeconds`; false when it has not finished by then.
  bool WaitForTransfer(double maxSeconds) const;
  void Fail(std::string error);
  std::string Refusal() const;

  std::string url_;
  std::string localPath_;  // set by GetLocalFile
  std::shared_ptr<HttpTransfer> transfer_;
  bool sent_ = false;
  bool done_ = false;
  long responseCode_ = 0;
  std::string error_;
  std::vector<std::uint8_t> bytes_;
};

inline HttpRequest::Awaiter operator co_await(const std::shared_ptr<HttpRequest>& request) {
  return request->operator co_await();
}

}  // namespace engine
