/*
 * Runs transfers on one thread that drives a curl multi handle. Submit queues a transfer under the
 * mutex and wakes the thread; each pass of Run starts the queued ones, ends the aborted ones, lets
 * curl move data, finishes what curl reports as done and then sleeps. Curl's callbacks fill in the
 * body, status line and progress on that same thread. Finish sets the finished flag last, which
 * hands the results to the thread polling it.
 */
#include "platform/net/HttpWorker.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace engine {
namespace {

// How long the worker sleeps in curl when nothing happens; a Submit or Wake cuts it short.
constexpr int kIdlePollMs = 1000;
// Unity-like request behaviour: follow up to 32 redirects.
constexpr long kMaxRedirects = 32;

CURLM* Multi(void* multi) {
  return static_cast<CURLM*>(multi);
}

// Curl's message for this transfer is more exact than the general text for the code, which is used
// only when the buffer is empty.
std::string ErrorText(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_ABORTED_BY_CALLBACK:
      return "Request aborted";
    default:
      return detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
  }
}

// A body arrives in pieces, so each is appended; returning any other count would make curl fail
// the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& bytes = static_cast<HttpTransfer*>(user)->bytes;
  bytes.insert(bytes.end(), data, data + size * count);
  return size * count;
}

// Gets one header line at a time, not null-terminated. "HTTP/2 200 \r\n" is stored as "HTTP/2
// 200".
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.remove_suffix(1);
    static_cast<HttpTransfer*>(user)->statusLine = line;  // after a redirect, the last one counts
  }
  return size * count;
}

// The total is 0 while the size is unknown, and progress then keeps its last value; 512 of 2048
// bytes gives 0.25. A non-zero return makes curl end the transfer as aborted.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  if (total > 0)
    transfer->progress.store(std::min(static_cast<float>(now) / static_cast<float>(total), 1.0f),
                             std::memory_order_relaxed);
  return transfer->abortRequested.load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

// Curl holds pointers to this object and its errorText, so it lives on the heap, where its address
// stays the same when active_ grows. A null easy marks it as ready to be reaped.
struct HttpWorker::Active {
  std::shared_ptr<HttpTransfer> transfer;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::array<char, CURL_ERROR_SIZE> errorText{};
};

HttpWorker& HttpWorker::Instance() {
  static HttpWorker worker;
  return worker;
}

HttpWorker::HttpWorker() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  thread_.join();
  // After the join no other thread touches active_, so transfers cut off by the stop can be
  // released here.
  for (auto& active : active_) {
    curl_multi_remove_handle(Multi(multi_), active->easy);
    curl_easy_cleanup(active->easy);
    curl_slist_free_all(active->headers);
  }
  curl_multi_cleanup(Multi(multi_));
  curl_global_cleanup();
}

void HttpWorker::Submit(std::shared_ptr<HttpTransfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  Wake();
}

void HttpWorker::Wake() {
  curl_multi_wakeup(Multi(multi_));
}

void HttpWorker::Run() {
  std::vector<std::shared_ptr<HttpTransfer>> fresh;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      fresh.swap(incoming_);
    }
    for (auto& transfer : fresh) Start(std::move(transfer));
    fresh.clear();
    // Finish leaves the entry in active_ with a null easy, so this loop stays valid; ReapFinished
    // erases it later.
    for (auto& active : active_)
      if (active->easy && active->transfer->abortRequested.load(std::memory_order_relaxed))
        Finish(*active, CURLE_ABORTED_BY_CALLBACK);
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Active* active = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &active);
      // The result is passed by value, because the message is no longer valid once Finish removes
      // its handle.
      Finish(*active, message->data.result);
    }
    ReapFinished();
    // A wake-up sent before this call is not lost: it makes the poll return at once.
    curl_multi_poll(Multi(multi_), nullptr, 0, kIdlePollMs, nullptr);
  }
}

void HttpWorker::Start(std::shared_ptr<HttpTransfer> transfer) {
  auto active = std::make_unique<Active>();
  active->transfer = std::move(transfer);
  HttpTransfer& t = *active->transfer;
  CURL* easy = curl_easy_init();
  active->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, active.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorText.data());
  // Only the schemes the game asks for; a server's redirect may never lead to a local file.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
  if (t.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.timeoutMs);
  if (t.post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
    // Curl does not copy the body, so the transfer must outlive the handle. The explicit size lets
    // the body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
  }
  for (const std::string& header : t.headers)
    active->headers = curl_slist_append(active->headers, header.c_str());
  if (active->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active->headers);
  const CURLMcode added = curl_multi_add_handle(Multi(multi_), easy);
  Active& entry = *active;
  active_.push_back(std::move(active));
  if (added != CURLM_OK) {
    t.error = fmt::format("Cannot start request: {}", curl_multi_strerror(added));
    entry.transfer->progress.store(1.0f, std::memory_order_relaxed);
    curl_easy_cleanup(entry.easy);
    entry.easy = nullptr;
    entry.transfer->finished.store(true, std::memory_order_release);
  }
}

void HttpWorker::Finish(Active& active, int curlCode) {
  HttpTransfer& t = *active.transfer;
  const auto code = static_cast<CURLcode>(curlCode);
  if (code != CURLE_OK) {
    t.error = ErrorText(code, active.errorText.data());
  } else if (!t.isFile) {
    curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &t.responseCode);
    // A completed exchange can still be an error: a 404 stores its status line, or "HTTP 404"
    // without one, and keeps the body.
    if (t.responseCode < 200 || t.responseCode > 299)
      t.error = t.statusLine.empty() ? fmt::format("HTTP {}", t.responseCode) : t.statusLine;
  }
  // The handle must leave the multi handle before its cleanup, and the header list is freed only
  // when the handle no longer uses it.
  curl_multi_remove_handle(Multi(multi_), active.easy);
  curl_easy_cleanup(active.easy);
  curl_slist_free_all(active.headers);
  active.easy = nullptr;
  active.headers = nullptr;
  t.progress.store(1.0f, std::memory_order_relaxed);
  t.finished.store(true, std::memory_order_release);  // the main thread owns the results from here
}

void HttpWorker::ReapFinished() {
  std::erase_if(active_, [](const std::unique_ptr<Active>& active) { return active->easy == nullptr; });
}

}  // namespace engine
