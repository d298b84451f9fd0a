#include "platform/net/HttpRequest.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/HttpPoller.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/HttpWorker.h"
#include "platform/net/Network.h"

namespace engine {
namespace {

// application/x-www-form-urlencoded: everything but the unreserved characters of RFC 3986 as %XX.
void AppendEncoded(std::string& out, std::string_view text) {
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
}

std::string EncodeForm(const HttpRequest::Form& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    if (!body.empty()) body += '&';
    AppendEncoded(body, name);
    body += '=';
    AppendEncoded(body, value);
  }
  return body;
}

// The scheme in lower case ("http"), or the empty text when the address has none.
std::string SchemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (unsigned char c : url.substr(0, colon)) {
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

long Milliseconds(double seconds) {
  return seconds > 0.0 ? std::max(1L, std::lround(std::min(seconds, 1e9) * 1000.0)) : 0L;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local path a file:// address names ("file:///a%20b", "file://localhost/a b"), as curl reads it.
std::string FilePathOf(std::string_view url) {
  std::string_view rest = url.substr(std::min(url.size(), std::string_view("file://").size()));
  if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

// A path as the path of a file:// address: every byte but the unreserved ones and "/" as %XX, so
// "?", "#" and "%" in a name stay part of it.
std::string FileUrl(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string url = "file://";
  for (unsigned char c : (error ? std::filesystem::path(path) : absolute).string()) {
    if (c == '/')
      url += '/';
    else
      AppendEncoded(url, std::string_view(reinterpret_cast<const char*>(&c), 1));
  }
  return url;
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  return std::make_shared<HttpRequest>(Passkey{}, std::move(url), false, std::string());
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, const Form& form) {
  return std::make_shared<HttpRequest>(Passkey{}, std::move(url), true, EncodeForm(form));
}

std::shared_ptr<HttpRequest> HttpRequest::PostBody(std::string url, std::string body,
                                                   const std::string& contentType) {
  auto request = std::make_shared<HttpRequest>(Passkey{}, std::move(url), true, std::move(body));
  request->SetHeader("Content-Type", contentType);
  return request;
}

std::shared_ptr<HttpRequest> HttpRequest::GetLocalFile(const std::string& path) {
  auto request = Get(FileUrl(path));
  request->localPath_ = path;
  return request;
}

HttpRequest::HttpRequest(Passkey, std::string url, bool post, std::string body)
    : url_(std::move(url)), transfer_(std::make_shared<HttpTransfer>()) {
  transfer_->url = url_;
  transfer_->isFile = SchemeOf(url_) == "file";
  transfer_->post = post;
  transfer_->body = std::move(body);
  transfer_->maxBytes = kDefaultMaxBytes;
  transfer_->stallMs = Milliseconds(kDefaultStallSeconds);
}

// No wake-up here: a request may outlive the worker at program exit. The worker sees the flag in
// its progress callback, which curl calls at least once a second.
HttpRequest::~HttpRequest() {
  if (sent_ && !done_) transfer_->abortRequested.store(true, std::memory_order_relaxed);
}

HttpRequest& HttpRequest::SetHeader(std::string name, const std::string& value) {
  if (sent_) {
    Log::Error(fmt::format("HttpRequest: header {} set after Send is ignored ({})", name, url_));
  } else if (name.find_first_of("\r\n:") != std::string::npos ||
             value.find_first_of("\r\n") != std::string::npos) {
    // A line break would let the text start another header or end the request's head.
    Log::Error(fmt::format("HttpRequest: header {} with a line break is refused ({})", name, url_));
  } else {
    transfer_->headers.push_back(name + ": " + value);
  }
  return *this;
}

HttpRequest& HttpRequest::SetTimeout(double seconds) {
  if (sent_)
    Log::Error(fmt::format("HttpRequest: time-out set after Send is ignored ({})", url_));
  else
    transfer_->timeoutMs = Milliseconds(seconds);
  return *this;
}

HttpRequest& HttpRequest::SetStallTimeout(double seconds) {
  if (sent_)
    Log::Error(fmt::format("HttpRequest: stall time-out set after Send is ignored ({})", url_));
  else
    transfer_->stallMs = Milliseconds(seconds);
  return *this;
}

HttpRequest& HttpRequest::SetMaxBytes(std::uint64_t bytes) {
  if (sent_)
    Log::Error(fmt::format("HttpRequest: byte limit set after Send is ignored ({})", url_));
  else
    transfer_->maxBytes = bytes;
  return *this;
}

HttpRequest& HttpRequest::SetWebOnly() {
  if (sent_)
    Log::Error(fmt::format("HttpRequest: web-only set after Send is ignored ({})", url_));
  else
    transfer_->webOnly = true;
  return *this;
}

// Why the request cannot start, or the empty text. Seen on the same later frame a network failure
// would be.
std::string HttpRequest::Refusal() const {
  const std::string scheme = SchemeOf(url_);
  if (transfer_->webOnly && scheme != "http" && scheme != "https")
    return fmt::format("Address refused: only http and https are allowed ({})", url_);
  if (transfer_->isFile) {
    // A FIFO or device would hold the network thread for ever.
    const std::string path = localPath_.empty() ? FilePathOf(url_) : localPath_;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      return fmt::format("Not a regular file: {}", path);
  }
  if (!Network::IsReachable() && !transfer_->isFile) return "Cannot connect to destination host";
  return {};
}

void HttpRequest::Send() {
  if (sent_) {
    Log::Warning(fmt::format("HttpRequest: sent twice, the second Send is ignored ({})", url_));
    return;
  }
  sent_ = true;
  HttpPoller::Track(shared_from_this());
  if (std::string refusal = Refusal(); !refusal.empty()) {
    transfer_->error = std::move(refusal);
    transfer_->finished.store(true, std::memory_order_release);
    return;
  }
  HttpWorker::Instance().Submit(transfer_);
}

void HttpRequest::Abort() {
  if (done_) return;
  if (sent_ && !transfer_->finished.load(std::memory_order_acquire)) {
    transfer_->abortRequested.store(true, std::memory_order_relaxed);
    HttpWorker::Instance().Wake();
  }
  sent_ = true;
  Fail("Request aborted");
}

float HttpRequest::downloadProgress() const {
  if (done_) return 1.0f;
  return sent_ ? transfer_->progress.load(std::memory_order_relaxed) : 0.0f;
}

bool HttpRequest::TakeResults() {
  if (!transfer_->finished.load(std::memory_order_acquire)) return false;
  responseCode_ = transfer_->responseCode;
  error_ = std::move(transfer_->error);
  bytes_ = std::move(transfer_->bytes);
  done_ = true;
  return true;
}

bool HttpRequest::WaitForTransfer(double maxSeconds) const {
  // A file or a local server answers within a millisecond or two: polling every 0.1 ms costs
  // nothing against that and needs no signal from the network thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!transfer_->finished.load(std::memory_order_acquire)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

void HttpRequest::Fail(std::string error) {
  done_ = true;
  responseCode_ = 0;
  bytes_.clear();
  error_ = std::move(error);
}

bool HttpRequest::Awaiter::await_ready() {
  if (!request->isSent()) request->Send();
  return request->isDone();
}

void HttpRequest::Awaiter::await_suspend(std::coroutine_handle<> routine) {
  WaitAwaiter{WaitPhase::Update, [request = request] { return request->isDone(); }}.await_suspend(routine);
}

}  // namespace engine
