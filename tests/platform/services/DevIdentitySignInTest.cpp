/*
 * Runs DevIdentitySignIn against a real HTTP server on a loopback port, with the name prompt and
 * the clock replaced by values the test holds. The helpers start a request and then step the
 * engine frame by frame until the callback has stored its result. Sign-in objects made in one test
 * share nothing but the session file in the scratch folder, so making a second one imitates the
 * next start of the program.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/HttpPoller.h"
#include "platform/services/DevIdentitySignIn.h"
#include "tests/support/ScratchFolder.h"

using namespace engine;

namespace {

constexpr const char* kToken = "tok.alice.signed";

// "/idp/signin" and "/idp/me" as the backend's sign-in service answers them, counting requests.
class FakeIdentityServer {
 public:
  FakeIdentityServer() {
    // Each connection closes after one answer, so no worker thread sits on an idle connection when
    // the destructor stops the server.
    server_.set_keep_alive_max_count(1);
    server_.Post("/idp/signin", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      const auto body = nlohmann::json::parse(req.body);
      res.set_content(nlohmann::json{{"access_token", kToken},
                                     {"id", "100000000000001"},
                                     {"name", body["account"]},
                                     {"expires_in", 3600}}
                          .dump(),
                      "application/json");
    });
    server_.Get("/idp/me", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      // The match is exact, so a profile that arrives proves that the token from the sign-in was
      // sent back unchanged.
      if (req.get_header_value("Authorization") != std::string("Bearer ") + kToken) {
        res.status = 401;
        return;
      }
      res.set_content(R"({"id":"100000000000001","name":"alice","email":""})", "application/json");
    });
    // The system picks a free port, so test processes running at the same time do not collide. The
    // port is stored before the thread starts, so Url() needs no lock.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The constructor returns only once the server runs: no test connects too early, and stop()
    // finds something to end.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FakeIdentityServer() {
    // stop() makes the listening call return. Without it the join would wait forever, and
    // destroying a thread that is still joinable ends the process.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/idp/"; }
  // Atomic because the handlers count on the server's threads while the test reads the value.
  std::atomic<int> requests{0};

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class DevIdentitySignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // This switch is static and outlives the fixture, so TearDown turns it off again.
    HttpPoller::SetWaitForRequests(true);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    HttpPoller::SetWaitForRequests(false);
    Engine::Reset();
  }
  // The prompt answers at once, and no value stands for a cancelled prompt. The clock reads the
  // fixture's "now" at each call, so changing it later also moves time for objects already made.
  std::unique_ptr<DevIdentitySignIn> Make(std::string server, std::optional<std::string> answer) {
    auto ask = [answer](std::function<void(std::optional<std::string>)> reply) { reply(answer); };
    auto signIn =
        std::make_unique<DevIdentitySignIn>(std::move(server), folder.string(), ask, [this] { return now; });
    signIn->Initialize(nullptr);
    return signIn;
  }
  SignInResult SignIn(DevIdentitySignIn& signIn) {
    std::optional<SignInResult> result;
    signIn.SignIn({"public_profile", "email"}, [&](const SignInResult& r) { result = r; });
    // 600 frames of 1/60 s are ten seconds of engine time. A callback that never comes therefore
    // fails the test instead of hanging it.
    for (int frame = 0; frame < 600 && !result; ++frame) Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(result);
    return result.value_or(SignInResult{});
  }
  ProfileResult Profile(DevIdentitySignIn& signIn) {
    std::optional<ProfileResult> result;
    signIn.GetProfile("/me?fields=id,name,email", [&](const ProfileResult& r) { result = r; });
    for (int frame = 0; frame < 600 && !result; ++frame) Engine::Step(1.0 / 60.0);
    EXPECT_TRUE(result);
    return result.value_or(ProfileResult{});
  }

  // Each test its own folder: ctest runs the tests of this fixture in parallel processes.
  testsupport::ScratchFolder scratch;
  // Refers into "scratch", which must stay declared before it.
  const std::filesystem::path& folder = scratch.path();
  // In milliseconds, while the server gives the token's lifetime in seconds.
  std::int64_t now = 1'766'600'000'000;
  FakeIdentityServer server;
};

TEST_F(DevIdentitySignInTest, SignInIsKeptPrivatelyAndOpenAtTheNextStartUntilItExpires) {
  auto first = Make(server.Url(), "alice");
  ASSERT_TRUE(SignIn(*first).signedIn);
  EXPECT_TRUE(first->IsSessionOpen());
  EXPECT_EQ(first->AccessToken(), kToken);
  EXPECT_EQ(Profile(*first).raw, R"({"id":"100000000000001","name":"alice","email":""})");

  struct stat info {};
  ASSERT_EQ(::stat(first->SessionPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);

  // This object has no name to sign in with, so an open session can only come from the file.
  auto next = Make(server.Url(), std::nullopt);
  EXPECT_TRUE(next->IsSessionOpen());
  // One second past the 3600 s lifetime. The same object must notice it without being initialized
  // again.
  now += 3601 * 1000;
  EXPECT_FALSE(next->IsSessionOpen());
  EXPECT_EQ(next->AccessToken(), "");
}

TEST_F(DevIdentitySignInTest, SignOutForgetsTheFile) {
  auto signIn = Make(server.Url(), "alice");
  ASSERT_TRUE(SignIn(*signIn).signedIn);
  signIn->SignOut();
  EXPECT_FALSE(signIn->IsSessionOpen());
  EXPECT_FALSE(std::filesystem::exists(signIn->SessionPath()));
  // A new object on the same folder finds nothing to restore.
  EXPECT_FALSE(Make(server.Url(), std::nullopt)->IsSessionOpen());
}

TEST_F(DevIdentitySignInTest, CancelledOrEmptyNameSendsNothing) {
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    auto signIn = Make(server.Url(), answer);
    const SignInResult result = SignIn(*signIn);
    EXPECT_FALSE(result.signedIn);
    EXPECT_TRUE(result.cancelled);
  }
  EXPECT_EQ(server.requests, 0);
}

TEST_F(DevIdentitySignInTest, ADamagedSessionFileIsSignedOut) {
  // Valid JSON with a number where the token's text belongs: the wrong type must count as signed
  // out, not throw.
  std::ofstream(folder / DevIdentitySignIn::kSessionFileName) << R"({"token":7})";
  EXPECT_FALSE(Make(server.Url(), std::nullopt)->IsSessionOpen());
}

TEST_F(DevIdentitySignInTest, TokensGoOnlyOverHttpsOrToLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The whole 127 block is loopback, and the scheme's case does not matter. The refused hosts only
  // look local: one is a longer domain name that begins with the digits, one has them as the user
  // name before "@", and one has 256, which no address part can hold.
  const Case cases[] = {
      {"https://id.example.org/idp/", true},
      {"HTTPS://id.example.org/idp/", true},
      {"http://127.0.0.1:8080/idp/", true},
      {"http://127.1.2.3/idp/", true},
      {"http://localhost:8080/idp/", true},
      {"http://[::1]:8080/idp/", true},
      {"http://id.example.org/idp/", false},
      {"http://127.0.0.1.example.org/idp/", false},
      {"http://127.0.0.1@example.org/idp/", false},
      {"http://128.0.0.1/idp/", false},
      {"ftp://127.0.0.1/idp/", false},
      {"http://127.0.0.256/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DevIdentitySignIn::MayCarryToken(c.url), c.allowed) << c.url;

  // The prompt does give a name here, so the refusal comes from the address and not from a
  // cancelled prompt.
  auto plain = Make("http://id.example.org/idp/", "alice");
  const SignInResult result = SignIn(*plain);
  EXPECT_FALSE(result.signedIn);
  EXPECT_EQ(result.error, DevIdentitySignIn::kNeedsHttps);
}

}  // namespace
