/*
 * Tests HttpCloudBackendClient against a small local HTTP server that answers with whatever status
 * the function name asks for. CallAndWait makes one call with a fixed set of parameters, steps
 * frames until the completion has run and hands back its result. A 200 reply echoes what was sent,
 * which lets the test check headers and body; other statuses and an offline network must end as
 * failed calls. Engine, network and poller settings are process-wide, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/HttpPoller.h"
#include "platform/net/Network.h"
#include "platform/services/CloudBackendClient.h"

using namespace engine;

namespace {

// A backend on 127.0.0.1 whose functions answer with the status named by the function
// ("/functions/s403" answers 403), echoing the headers and body they were sent.
class FakeBackend {
 public:
  FakeBackend() {
    server_.set_keep_alive_max_count(1);
    server_.Post(R"(/functions/s(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // matches[1] holds the digits captured by the route, so "s403" gives 403.
      res.status = std::stoi(req.matches[1]);
      res.set_content(nlohmann::ordered_json{{"app", req.get_header_value("X-Application-Id")},
                                             {"key", req.get_header_value("X-Client-Key")},
                                             {"type", req.get_header_value("Content-Type")},
                                             {"body", req.body}}
                          .dump(),
                      "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FakeBackend() {
    server_.stop();
    thread_.join();
  }
  // Ends in a slash and without "functions/": the client is given only a name such as "s200" and
  // has to build the rest of the path itself.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class CloudBackendClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Makes a frame wait for open requests, so a call needs few frames however slow the machine
    // is.
    HttpPoller::SetWaitForRequests(true);
  }
  void TearDown() override {
    Network::SetOffline(false);
    HttpPoller::SetWaitForRequests(false);
    Engine::Reset();
  }
  // Steps frames until the call has completed (a bound keeps a broken build from hanging).
  std::optional<CloudCallResult> CallAndWait(CloudBackendClient& client, const std::string& function) {
    std::optional<CloudCallResult> result;
    // The second value is itself JSON text and holds "&", "=" and "%", which would be damaged if
    // the body were sent as a form.
    client.Call(function, {{"song_id", 49}, {"user_data_raw", "{\"a\":\"&=%\"}"}},
                [&](const CloudCallResult& r) { result = r; });
    EXPECT_FALSE(result) << "a completion never runs inside Call";
    // 600 frames are 10 s of engine time. If they pass without a completion the result stays
    // empty, and the caller's ASSERT_TRUE fails.
    for (int frame = 0; frame < 600 && !result; ++frame) Engine::Step(1.0 / 60.0);
    return result;
  }
  FakeBackend backend;
};

TEST_F(CloudBackendClientTest, A200ReplySucceedsAndCarriesTheCredentialsAndJsonBody) {
  HttpCloudBackendClient client(backend.Url(), "lanesong", "client-key");
  const auto result = CallAndWait(client, "s200");
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->succeeded);
  EXPECT_EQ(result->error, "");
  // There are two layers: the reply is a JSON object, and its "body" field holds the request body
  // as one string.
  const auto echo = nlohmann::ordered_json::parse(result->body);
  EXPECT_EQ(echo["app"], "lanesong");
  EXPECT_EQ(echo["key"], "client-key");
  EXPECT_EQ(echo["type"], "application/json");
  // Compared as text, so the order of the parameters counts, 49 must stay a number without quotes,
  // and the quotes of the inner JSON must be escaped.
  EXPECT_EQ(echo["body"], R"({"song_id":49,"user_data_raw":"{\"a\":\"&=%\"}"})");
}

TEST_F(CloudBackendClientTest, AnyOtherAnswerIsAFailedCall) {
  struct Case {
    const char* function;
    long status;
  };
  // 201 is in the list because the client accepts 200 alone, not every 2xx status.
  for (const Case& c : {Case{"s201", 201}, Case{"s401", 401}, Case{"s403", 403}, Case{"s409", 409},
                        Case{"s429", 429}, Case{"s500", 500}}) {
    SCOPED_TRACE(c.function);
    HttpCloudBackendClient client(backend.Url(), "lanesong", "k");
    const auto result = CallAndWait(client, c.function);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->succeeded);
    EXPECT_EQ(result->status, c.status);
    EXPECT_NE(result->error, "");
    EXPECT_NE(result->body, "");  // the refusal's text is kept for the log
  }
}

TEST_F(CloudBackendClientTest, NoAnswerIsAFailedCallWithStatusZero) {
  // The backend is running and would answer "s200" with 200, so the failure can only come from
  // this switch.
  Network::SetOffline(true);
  HttpCloudBackendClient client(backend.Url(), "lanesong", "k");
  const auto result = CallAndWait(client, "s200");
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->succeeded);
  EXPECT_EQ(result->status, 0);
  EXPECT_NE(result->error, "");
}

}  // namespace
