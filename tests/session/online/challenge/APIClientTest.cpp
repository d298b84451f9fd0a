/*
 * Runs the challenge list reader on its own, then APIClient against a fake score server. Test and
 * fake share one block of data: a test queues replies there under the full address, and the fake
 * records each request in it. Replies arrive only when the engine is stepped, so a test makes its
 * call, steps some frames and only then looks at the recorded requests, the log or what the
 * completion received. With no reply queued, the fake answers 200 with "{}".
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/crypto/Sha256.h"
#include "platform/storage/AppInfo.h"
#include "session/online/APIClient.h"
#include "session/online/ChallengeModels.h"
#include "tests/session/online/challenge/FakeScoreServer.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

using testsupport::FakeScoreServer;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kUrl = "http://127.0.0.1:8080/score/";

TEST(ChallengeListReader, NeedsItsSongLeavesOtherKeysEmptyAndFailsOnAWrongType) {
  struct Case {
    const char* text;
    bool read;
    // Refused rows never get as far as comparing these defaults. An accepted row that leaves out
    // the count expects an empty list, as with "data":null.
    int song = -1;
    std::size_t entries = 0;
  };
  // The two extreme numbers mark the range of a 32-bit int: -2147483648 still fits and is read,
  // 2147483648 is one too large and is refused.
  const Case cases[] = {
      {R"({"day":"2026-12-24","song":49,"data":[{"id":"a","name":"Ann","sub":"hi","score":12},{"id":"b"}]})",
       true, 49, 2},
      {R"({"song":7,"data":null})", true, 7},
      {R"({"song":-2147483648})", true, -2147483648},
      {R"({"error":"down"})", false},  // an error reply names no song
      {R"({"song":null,"data":[]})", false},
      {"not json", false},
      {R"([{"song":49}])", false},
      {R"({"song":"49"})", false},
      {R"({"song":2147483648})", false},
      {R"({"day":7})", false},
      {R"({"data":{"id":"a"}})", false},
      {R"({"data":[7]})", false},
      {R"({"data":[{"score":1.5}]})", false},
      {R"({"data":[{"id":"a"},{"name":["Ann"]}]})", false},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<ChallengeData> list = ReadChallengeData(c.text, &error);
    ASSERT_EQ(list.has_value(), c.read) << c.text << ": " << error;
    // The ASSERT above has settled that the outcome is the expected one, so no value here means a
    // proper refusal, which must also give its reason.
    if (!list) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(list->song, c.song) << c.text;
    EXPECT_EQ(list->data.size(), c.entries) << c.text;
  }
  // Dereferenced without a check because the loop has already accepted this same text; a refusal
  // there would have ended the test.
  const ChallengeData list = *ReadChallengeData(cases[0].text);
  EXPECT_EQ(list.day, "2026-12-24");
  EXPECT_EQ(list.data[0].name, "Ann");
  EXPECT_EQ(list.data[0].sub, "hi");
  EXPECT_EQ(list.data[0].score, 12);
  // The second entry holds nothing but an id, so its name falls back to "" and its score to 0.
  EXPECT_EQ(list.data[1].name, "");
  EXPECT_EQ(list.data[1].score, 0);
}

class APIClientTest : public ::testing::Test {
 protected:
  // The data folder is set before the client exists, so no id or file from elsewhere can leak into
  // a test. The client takes ownership of the fake; the test keeps its view of the traffic through
  // the shared block.
  void SetUp() override {
    engine::Engine::Reset();
    engine::AppInfo::SetDataFolder(scratch.path().string());
    client = engine::GameObject::Create("APIClient")
                 ->AddComponent<APIClient>(std::make_unique<FakeScoreServer>(server));
    client->url = kUrl;
  }
  void TearDown() override {
    // The engine is reset while the data folder still points at the scratch folder, which is
    // deleted only after TearDown, with the fixture.
    engine::Engine::Reset();
    engine::AppInfo::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
  }
  // ASSERT_* works only in functions returning void, so the checks here are EXPECT_* and carry on
  // after a failure. That is why fields[0] has its own guard.
  std::vector<std::string> PostedData() const {
    std::vector<std::string> data;
    for (const auto& sent : server->sent) {
      EXPECT_EQ(sent.method, "POST");
      EXPECT_EQ(sent.url, std::string(kUrl) + "addme");
      EXPECT_EQ(sent.fields.size(), 1u);
      if (!sent.fields.empty()) {
        EXPECT_EQ(sent.fields[0].first, "data");
        data.push_back(sent.fields[0].second);
      }
    }
    return data;
  }

  testsupport::ScratchFolder scratch;
  std::shared_ptr<FakeScoreServer::Shared> server = std::make_shared<FakeScoreServer::Shared>();
  APIClient* client = nullptr;
};

TEST_F(APIClientTest, TheScoreGoesAsThisDevicesEntryWithItsKeysInOrder) {
  const std::string id = APIClient::GetID();
  ASSERT_FALSE(id.empty());
  // The list identifies a player by the SHA-256 digest of the device id, while the post below
  // carries the id itself.
  EXPECT_EQ(APIClient::ListID(), engine::Sha256::HexDigest(id));

  client->SetClientData("Ann", "beat me");
  client->PostScoreToServer(1234);
  // Without the popup (a score after a restart) the entry is still this device's.
  client->clientMe.reset();
  client->PostScoreToServer(56);
  Frames(2);
  // Whole strings are compared, so a changed key order or an extra space fails just like a wrong
  // value.
  EXPECT_EQ(PostedData(),
            (std::vector<std::string>{
                R"({"id":")" + id + R"(","name":"Ann","sub":"beat me","score":1234})",
                R"({"id":")" + id + R"(","name":"Anonymous","sub":"Let's play...","score":56})"}));
  ASSERT_EQ(client->Requests().size(), 2u);
  EXPECT_EQ(client->Requests()[0].path, "addme");
  EXPECT_EQ(client->Requests()[0].status, 200);
}

TEST_F(APIClientTest, APostThatFailsIsLoggedAndNotSentAgain) {
  for (const engine::ScoreServerReply& reply :
       {FakeScoreServer::Status(500, R"({"error":"store"})"), FakeScoreServer::NoAnswer()}) {
    // The shared block outlives one pass of the loop. Without clearing it, the second pass would
    // count the first one's post as well.
    server->sent.clear();
    server->replies[std::string(kUrl) + "addme"].push_back(reply);
    engine::LogCapture log;
    client->PostScoreToServer(10);
    // Half a second of frames, far more than the one a reply needs, so that a repeated post would
    // have time to show up.
    Frames(30);
    EXPECT_EQ(PostedData().size(), 1u) << reply.status;
    // The text searched for is the reply's own error: "HTTP/1.1 500" in the first pass, the
    // connection message in the second.
    EXPECT_EQ(log.Count(reply.error, engine::LogLevel::Error), 1) << reply.status;
  }
}

// GET hands over the body even of a 503, while POST hands it over only on success. When nothing
// usable came back, the completion still runs once, with nullopt, so a caller waiting for it is
// not left hanging.
TEST_F(APIClientTest, WhatEachReplyHandsToTheCompletion) {
  struct Case {
    bool post;
    engine::ScoreServerReply reply;
    std::optional<std::string> completed;
    bool errorLogged;
  };
  const Case cases[] = {
      {false, FakeScoreServer::Ok("list"), "list", false},
      {false, FakeScoreServer::Status(503, "busy"), "busy", false},  // the reader refuses it
      {false, FakeScoreServer::NoAnswer(), std::nullopt, true},
      {true, FakeScoreServer::Ok(R"({"result":"ok"})"), R"({"result":"ok"})", false},
      {true, FakeScoreServer::Status(400, "bad"), std::nullopt, true},
      {true, FakeScoreServer::NoAnswer(), std::nullopt, true},
  };
  for (const Case& c : cases) {
    const std::string path = c.post ? "addme" : "challengelist";
    // Each row queues one reply and its request takes it out again, so rows with the same address
    // do not see each other's replies.
    server->replies[kUrl + path].push_back(c.reply);
    engine::LogCapture log;
    int calls = 0;
    std::optional<std::string> completed;
    // Captures locals of this pass by reference, so it has to run before the pass ends; the single
    // frame below sees to that.
    const auto done = [&](const std::optional<std::string>& text) {
      ++calls;
      completed = text;
    };
    if (c.post)
      client->Post(path, "{}", done);
    else
      client->Get(path, done);
    EXPECT_EQ(calls, 0) << "never inside the call";
    Frames(1);
    EXPECT_EQ(calls, 1) << path << " " << c.reply.status;
    EXPECT_EQ(completed, c.completed) << path << " " << c.reply.status;
    EXPECT_EQ(log.Count("", engine::LogLevel::Error) > 0, c.errorLogged) << path << " " << c.reply.status;
  }
}

}  // namespace
}  // namespace game
