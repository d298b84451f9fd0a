#pragma once

// A content server on 127.0.0.1 for download tests: it serves the files a test gives it, answers 404
// for any other path and counts the requests for every path. A path can instead be answered by a
// handler of the test's own (a redirect, an encoded body, a reply that never ends); a handler that
// waits must be bounded, as destruction waits for it. It runs from construction to destruction.

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LoopbackServer() {
    server_.set_keep_alive_max_count(1);  // no idle connection for stop() to wait out (5 s)
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      const std::string name = req.matches[1];
      ++hits_[name];
      if (const auto handler = handlers_.find(name); handler != handlers_.end()) {
        const Handler answer = handler->second;
        lock.unlock();  // a handler may wait; other paths are still served meanwhile
        answer(req, res);
        return;
      }
      const auto file = files_.find(name);
      if (file == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(file->second, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Serves `body` at /`name` from the next request on.
  void Serve(const std::string& name, std::string body) {
    std::lock_guard lock(mutex_);
    files_[name] = std::move(body);
  }
  void ServeWith(const std::string& name, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[name] = std::move(handler);
  }
  int Hits(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto count = hits_.find(name);
    return count == hits_.end() ? 0 : count->second;
  }
  std::string Url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, int> hits_;
};

}  // namespace testsupport
