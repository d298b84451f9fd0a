#include "platform/net/HttpRequest.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <cmath>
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

bool IsFileUrl(std::string_view url) {
  return url.size() >= 5 && std::tolower(static_cast<unsigned char>(url[0])) == 'f' &&
         std::tolower(static_cast<unsigned char>(url[1])) == 'i' &&
         std::tolower(static_cast<unsigned char>(url[2])) == 'l' &&
         std::tolower(static_cast<unsigned char>(url[3])) == 'e' && url[4] == ':';
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  return std::make_shared<HttpRequest>(Passkey{}, std::move(url), false, std::string());
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, Form form) {
  return std::make_shared<HttpRequest>(Passkey{}, std::move(url), true, EncodeForm(form));
}

HttpRequest::HttpRequest(Passkey, std::string url, bool post, std::string body)
    : url_(std::move(url)), transfer_(std::make_shared<HttpTransfer>()) {
  transfer_->url = url_;
  transfer_->isFile = IsFileUrl(url_);
  transfer_->post = post;
  transfer_->body = std::move(body);
}

// No wake-up here: a request may outlive the worker at program exit. The worker sees the flag in
// its progress callback, which curl calls at least once a second.
HttpRequest::~HttpRequest() {
  if (sent_ && !done_) transfer_->abortRequested.store(true, std::memory_order_relaxed);
}

HttpRequest& HttpRequest::SetHeader(std::string name, std::string value) {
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
    transfer_->timeoutMs = seconds > 0.0 ? std::max(1L, std::lround(seconds * 1000.0)) : 0L;
  return *this;
}

void HttpRequest::Send() {
  if (sent_) {
    Log::Warning(fmt::format("HttpRequest: sent twice, the second Send is ignored ({})", url_));
    return;
  }
  sent_ = true;
  HttpPoller::Track(shared_from_this());
  if (!Network::IsReachable() && !transfer_->isFile) {
    // Fails like a device without a connection, on the same later frame a real failure would.
    transfer_->error = "Cannot connect to destination host";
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
