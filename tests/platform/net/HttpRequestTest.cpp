/*
 * Runs HttpRequest against a real HTTP server on the loopback interface, and against local files
 * through file URLs. Each test gets a server of its own from the fixture, sends requests and then
 * steps engine frames, since a sent request is only seen to finish on a later frame. The server
 * answers on other threads, so most tests step until the request is done; others switch HttpPoller
 * to waiting, where one frame is enough. The engine, the offline switch and the waiting mode are
 * shared by the whole process and are put back after each test.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/HttpPoller.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/Network.h"
#include "tests/support/StepUntil.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A loopback server on a free port. "/slow" holds its answer until the test ends (at most 0.8 s),
// so a client time-out or abort is what ends those requests.
class LoopbackServer {
 public:
  // Routes are registered before the server thread starts, and the constructor returns only once
  // the server is running, so a test can send at once.
  LoopbackServer() {
    server_.set_keep_alive_max_count(1);  // no idle connection for stop() to wait out (5 s)
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello " + req.get_header_value("X-Token"), "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.get_param_value("name") + "|" +
                          req.get_param_value("data"),
                      "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The predicate is checked before sleeping, so a request that arrives after the release is
      // answered without any wait.
      released_.wait_for(lock, std::chrono::milliseconds(800), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // Binding here rather than on the thread makes the port known before anyone can call Url.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // Handlers are released first, because one still held in "/slow" would delay the shutdown by up
  // to 0.8 s. The join must come last and cannot be left out: destroying a running std::thread
  // ends the process.
  ~LoopbackServer() {
    {
      // Setting the flag under the lock keeps the change from falling between a handler's check
      // and its sleep, where the notification would be lost.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  // Started in the constructor body, when all members exist, and joined in the destructor body,
  // before any of them is destroyed.
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  // Guarded by mutex_; goes from false to true once, in the destructor.
  bool release_ = false;
};

// The number of frames depends on the server's speed, so callers assert the returned value before
// they look at the outcome.
bool StepUntilDone(const HttpRequest& request) {
  return testsupport::StepUntil([&] { return request.isDone(); }, testsupport::StepLimit::OtherThread());
}

class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  // The switches are put back here and not in the test bodies, because a failed ASSERT leaves a
  // body early and would pass its settings on to the next test.
  void TearDown() override {
    Network::SetOffline(false);
    HttpPoller::SetWaitForRequests(false);
    Engine::Reset();
  }
  // Destroyed with the fixture, after TearDown, so the engine is reset while the server is still
  // up.
  LoopbackServer server;
};

TEST_F(HttpRequestTest, GetDeliversStatusBodyAndProgress) {
  auto request = HttpRequest::Get(server.Url("/hello"));
  request->SetHeader("X-Token", "abc").SetTimeout(5);
  EXPECT_EQ(request->downloadProgress(), 0.0f);
  request->Send();
  EXPECT_FALSE(request->isDone());  // completion is seen on a later frame, never inside Send
  ASSERT_TRUE(StepUntilDone(*request));
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "hello abc");
  EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(HttpRequestTest, FailuresReportTheirErrorText) {
  struct Case {
    const char* name;
    std::string url;
    // In seconds. 0 sets no immediate deadline: the 404 case uses it and still gets its answer.
    double timeout;
    bool offline;
    // 0 stands for no HTTP answer at all, as after a time-out or when offline.
    long code;
    std::string error;
    std::string body;
  };
  // "/slow" holds its answer for up to 0.8 s, so the limit of 0.2 s runs out first.
  const Case cases[] = {
      {"not found", server.Url("/missing"), 0, false, 404, "HTTP/1.1 404 Not Found", "no such page"},
      {"time-out", server.Url("/slow"), 0.2, false, 0, "Request timeout", ""},
      {"offline", server.Url("/hello"), 0, true, 0, "Cannot connect to destination host", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Network::SetOffline(c.offline);
    EXPECT_EQ(Network::IsReachable(), !c.offline);
    auto request = HttpRequest::Get(c.url);
    request->SetTimeout(c.timeout).Send();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->text(), c.body);
  }
}

TEST_F(HttpRequestTest, WaitingForRequestsFinishesEachOneAtTheNextFrame) {
  // A headless run's timeline: however long the answer takes, the next frame sees it.
  HttpPoller::SetWaitForRequests(true);
  std::vector<std::shared_ptr<HttpRequest>> requests = {HttpRequest::Get(server.Url("/hello")),
                                                        HttpRequest::Get(server.Url("/missing")),
                                                        HttpRequest::Get("file:///nonexistent/lanesong")};
  for (auto& request : requests) request->Send();
  for (auto& request : requests) EXPECT_FALSE(request->isDone()) << "not inside Send: " << request->url();
  // A single frame has to finish all three, the 404 and the unreadable file included; a failure
  // counts as finished too.
  Engine::Step(kFrame);
  for (auto& request : requests) EXPECT_TRUE(request->isDone()) << request->url();
  // Nothing follows the blank because this request sets no X-Token header.
  EXPECT_EQ(requests[0]->text(), "hello ");
  EXPECT_EQ(requests[1]->responseCode(), 404);
  EXPECT_FALSE(requests[2]->succeeded());
}

TEST_F(HttpRequestTest, ARequestThatOutlastsTheWaitIsLeftRunningWithAWarning) {
  HttpPoller::SetWaitForRequests(true, 0.05);  // "/slow" answers after the test, at most 0.8 s
  // Must exist before the step, as the warning is logged during that frame.
  LogCapture log;
  auto request = HttpRequest::Get(server.Url("/slow"));
  request->Send();
  Engine::Step(kFrame);
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(log.Count("no answer from " + server.Url("/slow"), LogLevel::Warning), 1);
  request->Abort();
}

TEST_F(HttpRequestTest, PostSendsEncodedFormFields) {
  // The second value is full of characters that mean something in a form. Sent unescaped, its "&"
  // would end the field after {"a":1} and start a new field named b.
  auto request = HttpRequest::Post(server.Url("/form"), {{"name", "Ann Lee"}, {"data", "{\"a\":1}&b=2/é"}});
  request->Send();
  ASSERT_TRUE(StepUntilDone(*request));
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(request->text(), "application/x-www-form-urlencoded|Ann Lee|{\"a\":1}&b=2/é");
}

TEST_F(HttpRequestTest, PostBodySendsTheBytesAsTheyStand) {
  // "&", "=" and "%" would be mangled by form encoding; a JSON body must arrive byte for byte.
  const std::string body = "{\"user_data_raw\":\"{\\\"a\\\":1}&b=2%20/\u00e9\"}";
  auto request = HttpRequest::PostBody(server.Url("/echo"), body, "application/json");
  request->Send();
  ASSERT_TRUE(StepUntilDone(*request));
  EXPECT_TRUE(request->succeeded());
  // The handler returns the raw body, so a "%20" decoded on the way, or a "%" escaped to "%25",
  // would show up here.
  EXPECT_EQ(request->text(), "application/json|" + body);
}

TEST_F(HttpRequestTest, FileUrlsReadLocalFiles) {
  const auto path = std::filesystem::path(LANESONG_BINARY_DIR) / "http_request_test.bin";
  // The length is given because the content starts with a zero byte: as a plain C string it would
  // be empty. 14 counts every byte, from that zero to the 0xFF.
  const std::string content("\x00\x01 song bytes\xff", 14);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the request reads it.
  std::ofstream(path, std::ios::binary) << content;

  auto found = HttpRequest::Get("file://" + path.string());
  auto missing = HttpRequest::Get("file://" + path.string() + ".absent");
  found->Send();
  missing->Send();
  ASSERT_TRUE(StepUntilDone(*found));
  ASSERT_TRUE(StepUntilDone(*missing));
  EXPECT_TRUE(found->succeeded());
  // A file has no HTTP status, so success cannot be judged by a code of 200 here.
  EXPECT_EQ(found->responseCode(), 0);
  EXPECT_EQ(found->text(), content);
  EXPECT_FALSE(missing->succeeded());
  EXPECT_FALSE(missing->error().empty());
  std::filesystem::remove(path);
}

TEST_F(HttpRequestTest, AbortEndsARequestAtOnceAndTheNextOneStillWorks) {
  auto slow = HttpRequest::Get(server.Url("/slow"));
  slow->Send();
  Engine::Step(kFrame);
  slow->Abort();
  // No frame is stepped after Abort: the request has to be done as soon as the call returns.
  EXPECT_TRUE(slow->isDone());
  EXPECT_FALSE(slow->succeeded());
  EXPECT_EQ(slow->error(), "Request aborted");

  auto next = HttpRequest::Get(server.Url("/hello"));
  next->Send();
  ASSERT_TRUE(StepUntilDone(*next));
  EXPECT_TRUE(next->succeeded());
}

struct Fetcher : Component {
  std::string url;
  std::string result;
  Routine Fetch() {
    auto request = HttpRequest::Get(url);
    // The coroutine's own pointer keeps the request alive while it is suspended.
    co_await request;  // sends it
    // Stores a text for either outcome, so a failed request also ends the stepping below and its
    // error shows up in the comparison.
    result = request->succeeded() ? request->text() : request->error();
  }
  void Start() override { StartRoutine(Fetch()); }
};

TEST_F(HttpRequestTest, RoutineResumesWhenItsRequestIsDone) {
  Fetcher* fetcher = GameObject::Create("Fetcher")->AddComponent<Fetcher>();
  // Set after AddComponent, so the test relies on Start running in a later frame and not while the
  // component is being added.
  fetcher->url = server.Url("/hello");
  testsupport::StepUntil([&] { return !fetcher->result.empty(); }, testsupport::StepLimit::OtherThread());
  EXPECT_EQ(fetcher->result, "hello ");
}

}  // namespace
