// lanesong-server as a program: flags, routes over HTTP, logs, signals, several processes on one
// database, and a database written by a newer build.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "server/service/Identity.h"
#include "server/store/Migrations.h"
#include "tests/server/support/Backend.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/support/ScratchFolder.h"

using server::Json;
using servertest::ServerProcess;
using servertest::TestBackend;

namespace {

// Starts the server binary with chosen flags and judges it from outside: by HTTP replies, exit
// status and what it wrote to stderr. The fixture gives each test its own scratch folder and
// database URL, and Flags() builds a command line that a test extends or alters. Tests of a
// running server take its port first, since port 0 leaves the choice to the system, and stop it at
// the end. Tests of a refused start call Wait() instead, because the process has to exit by itself
// with status 2.
constexpr const char* kKey = "program-test-key";

class Program : public ::testing::Test {
 protected:
  // secret.txt sits beside data, not in it, so a request that climbs out of data would find a real
  // file.
  void SetUp() override {
    std::filesystem::create_directories(folder.path() / "content" / "data" / "Samples");
    std::ofstream(folder.path() / "content" / "data" / "Samples" / "Electric Piano.zip") << "zip bytes";
    std::ofstream(folder.path() / "content" / "secret.txt") << "not under data";
    std::ofstream(folder.path() / "config.json") << R"({"zeta": "1", "alpha": 3, "mid": {"a": true}})";
    url = TestBackend().FreshUrl();
    key_file = TestBackend().KeyFile();
  }
  // The order matters: RefusesAPortAnotherServerHolds overwrites element 5, the value after
  // --port. Extra flags go at the end, which leaves that position alone.
  std::vector<std::string> Flags(std::vector<std::string> extra = {}) {
    std::vector<std::string> flags{"--db", url, "--key-file", key_file, "--port", "0", "--client-key", kKey};
    flags.insert(flags.end(), extra.begin(), extra.end());
    return flags;
  }
  std::string Log(const char* name) { return (folder.path() / name).string(); }

  testsupport::ScratchFolder folder;
  std::string url, key_file;
};

httplib::Headers AppHeaders() {
  return {{"X-Application-Id", "lanesong"}, {"X-Client-Key", kKey}};
}

// Without a reply it records a failure and returns an empty string; a caller that parses this gets
// an exception, which also fails the test.
std::string Call(httplib::Client& client, const std::string& function, const Json& params,
                 int expected = 200) {
  const auto reply =
      client.Post(("/functions/" + function).c_str(), AppHeaders(), params.dump(), "application/json");
  EXPECT_TRUE(reply) << function;
  if (!reply) return {};
  EXPECT_EQ(reply->status, expected) << function << ": " << reply->body;
  return reply->body;
}

// One long session on one process, because the log checks at the end need the traffic of all the
// earlier steps.
TEST_F(Program, ServesTheGameAndLogsNoSecretsAndStopsOnSigterm) {
  std::filesystem::create_directories(folder.path());
  ServerProcess process(
      Flags({"--dev-idp", "--geo", "Viet Nam,VN", "--remote-config", (folder.path() / "config.json").string(),
             "--content", (folder.path() / "content").string()}),
      Log("server.log"));
  const int port = process.Port();
  ASSERT_GT(port, 0) << process.Stderr();
  httplib::Client client("127.0.0.1", port);

  EXPECT_EQ(client.Get("/health")->body, R"({"status":"ok"})");
  EXPECT_EQ(Json::parse(client.Get("/geo")->body),
            (Json{{"status", "success"}, {"country", "Viet Nam"}, {"countryCode", "VN"}}));
  // The parameters must keep the order of the config file, zeta before alpha, and each value
  // becomes a string: 3 turns into "3", and the object into its compact JSON text.
  EXPECT_EQ(
      Json::parse(client.Get("/config/remote")->body)["parameters"],
      Json::parse(
          R"([{"key":"zeta","value":"1"},{"key":"alpha","value":"3"},{"key":"mid","value":"{\"a\":true}"}])"));
  EXPECT_EQ(client.Get("/data/Samples/Electric%20Piano.zip")->body, "zip bytes");
  // Except for the passwd path, these all lead to content/secret.txt once decoded and resolved.
  // That file exists, so a 404 for them shows a refusal and not a missing file.
  for (const char* hostile :
       {"/data/../secret.txt", "/data/%2e%2e/secret.txt", "/data/Samples/%2e%2e/%2e%2e/secret.txt",
        "/data/%2Fetc%2Fpasswd", "/data/Samples%2F..%2F..%2Fsecret.txt"})
    EXPECT_EQ(client.Get(hostile)->status, 404) << hostile;

  // Sign in, link, post: the path the game takes.
  const Json signin =
      Json::parse(client.Post("/idp/signin", R"({"account": "Ann Lee"})", "application/json")->body);
  const std::string token = signin["access_token"], id = signin["id"];
  // A repeated sign-in with the same account name must give the same id, or the player's stored
  // record would no longer be found under it.
  EXPECT_EQ(
      Json::parse(client.Post("/idp/signin", R"({"account": "Ann Lee"})", "application/json")->body)["id"],
      id);
  const Json record{{"facebook_id", id},
                    {"facebook_name", "Ann Lee"},
                    {"profile", {{"facebook_id", id}}},
                    {"device_sync_name", "device-7f3a"}};
  const Json login =
      Json::parse(Call(client, "Login", {{"user_data_raw", record.dump()}, {"access_token", token}}));
  EXPECT_EQ(login["result_code"], 1);
  const auto me = client.Get("/idp/me?fields=id,name", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(Json::parse(me->body), (Json{{"id", id}, {"name", "Ann Lee"}}));
  EXPECT_EQ(client.Get("/idp/me")->status, 401);
  EXPECT_EQ(client.Get(("/idp/" + id + "/picture?type=square").c_str())->get_header_value("Content-Type"),
            "image/png");
  const auto posted =
      client.Post("/score/addme", R"(data={"id":"device-7f3a","name":"Ann","sub":"hi","score":77})",
                  "application/x-www-form-urlencoded");
  EXPECT_EQ(posted->status, 200) << posted->body;
  const std::string list = client.Get("/score/challengelist")->body;
  EXPECT_EQ(Json::parse(list)["data"][0]["score"], 77);
  // The raw device id must not appear in public lists, neither here nor in the global ranking.
  EXPECT_EQ(list.find("device-7f3a"), std::string::npos);
  EXPECT_EQ(Call(client, "GetGlobalRanking", Json::object()).find("device-7f3a"), std::string::npos);

  // Refusals over HTTP.
  EXPECT_EQ(client.Get("/functions/Login")->status, 405);
  EXPECT_EQ(client.Post("/health", "", "text/plain")->status, 405);
  EXPECT_EQ(client.Get("/nowhere")->status, 404);
  // %0A decodes to a line break. Logged as it is, this path would start a new line reading "GET
  // /forged 200 0.1ms", which the log check below looks for.
  EXPECT_EQ(client.Get("/data/x%0AGET%20/forged%20200%200.1ms")->status, 404);
  Call(client, "NoSuchFunction", Json::object(), 404);
  // 1.1 million spaces are no valid JSON either, so the 413 also shows that the size is judged
  // before the content.
  const auto huge =
      client.Post("/functions/Login", AppHeaders(), std::string(1'100'000, ' '), "application/json");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_EQ(Json::parse(huge->body)["error"], "too_large");

  // Stopping comes before reading stderr, so that the log is complete when it is searched.
  EXPECT_EQ(process.Stop(SIGTERM), 0);
  const std::string log = process.Stderr();
  EXPECT_NE(log.find("POST /functions/Login 200"), std::string::npos) << log;
  EXPECT_EQ(log.find("\nGET /forged"), std::string::npos) << log;
  // The token, device id and name were all sent in the requests above, so a log line that copied a
  // body or header would show up here.
  for (const std::string& secret :
       {token, std::string("device-7f3a"), std::string("Ann Lee"), std::string("Ann")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in the log";
}

TEST_F(Program, RefusesBadFlagsWithOneLineAndStatus2) {
  std::filesystem::create_directories(folder.path());
  // From the fifth case on, --db and --key-file have usable values, so those two are not what gets
  // refused.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--db"},
      {"--db", "mysql://x"},
      {"--db", "sqlite:" + (folder.path() / "no" / "such" / "dir" / "db").string()},
      {"--db", url, "--key-file", key_file, "--port", "70000"},
      {"--db", url, "--key-file", key_file, "--frobnicate"},
      {"--db", url, "--key-file", key_file, "--rate", "ten"},
      {"--db", url, "--key-file", key_file, "--geo", "Nowhere"},
      {"--db", url, "--key-file", key_file, "--dev-idp", "--bind", "0.0.0.0"},
      {"--db", url, "--key-file", key_file, "--remote-config", (folder.path() / "missing.json").string()},
      {"--db", url, "--key-file", key_file, "--content", (folder.path() / "missing").string()},
  };
  for (const auto& flags : cases) {
    ServerProcess process(flags, Log("bad.log"));
    EXPECT_EQ(process.Wait(), 2) << ::testing::PrintToString(flags);
    const std::string log = process.Stderr();
    // Exactly one line break means one message: a usage text or a stack of errors would fail, and
    // so would silence.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }
}

// The first server must still run while the second starts. Both use the same database, which is
// allowed, so the port is the only conflict.
TEST_F(Program, RefusesAPortAnotherServerHolds) {
  std::filesystem::create_directories(folder.path());
  ServerProcess first(Flags(), Log("first.log"));
  const int port = first.Port();
  ASSERT_GT(port, 0) << first.Stderr();
  std::vector<std::string> flags = Flags();
  flags[5] = std::to_string(port);  // the value of --port
  ServerProcess second(flags, Log("second.log"));
  EXPECT_EQ(second.Wait(), 2);
  EXPECT_NE(second.Stderr().find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos)
      << second.Stderr();
  // A status of 0 shows that the failed start of the second server did not bring down the first.
  EXPECT_EQ(first.Stop(), 0);
}

TEST_F(Program, RefusesADatabaseFromANewerBuildNamingBothVersions) {
  std::filesystem::create_directories(folder.path());
  // Opening the store creates the schema_migrations table that the next statement writes to. The
  // result is a temporary, destroyed at the end of this line, so it is gone before the server
  // starts.
  server::OpenStore({url, false, 1});
  // 99 has to stay above LatestSchemaVersion(); once the schema reaches it, this row no longer
  // stands for a newer build.
  TestBackend().QueryOne(url, "INSERT INTO schema_migrations (version, applied_at) VALUES (99, 0)");
  ServerProcess process(Flags(), Log("newer.log"));
  EXPECT_EQ(process.Wait(), 2);
  const std::string expected =
      "schema version 99, newer than this server's " + std::to_string(server::LatestSchemaVersion());
  EXPECT_NE(process.Stderr().find(expected), std::string::npos) << process.Stderr();
}

// Two processes on one database behind a balancer: the client's calls alternate between them and
// the rules hold as with one.
TEST_F(Program, TwoProcessesOnOneDatabaseServeOneGame) {
  std::filesystem::create_directories(folder.path());
  // Both processes get the same database and key file but ports of their own.
  ServerProcess first(Flags({"--dev-idp"}), Log("first.log"));
  ServerProcess second(Flags({"--dev-idp"}), Log("second.log"));
  const int port_a = first.Port(), port_b = second.Port();
  ASSERT_GT(port_a, 0) << first.Stderr();
  ASSERT_GT(port_b, 0) << second.Stderr();
  httplib::Client a("127.0.0.1", port_a), b("127.0.0.1", port_b);

  const Json signin = Json::parse(a.Post("/idp/signin", R"({"account": "Bo"})", "application/json")->body);
  EXPECT_EQ(Json::parse(b.Post("/idp/signin", R"({"account": "Bo"})", "application/json")->body)["id"],
            signin["id"]);
  const std::string token = signin["access_token"], id = signin["id"];
  // Only the device and the index vary; account and token stay the same, so differences in the
  // replies come from those two and from what is stored.
  auto record = [&](const char* device, int index) {
    return Json{{"user_data_raw", Json{{"facebook_id", id},
                                       {"profile", {{"facebook_id", id}}},
                                       {"device_sync_name", device},
                                       {"index_update", index}}
                                      .dump()},
                {"access_token", token}};
  };
  EXPECT_EQ(Json::parse(Call(a, "Login", record("phone", 1)))["result_code"], 1);
  EXPECT_EQ(Json::parse(Call(b, "Login", record("tablet", 0)))["result_code"],
            2);  // a token from a, valid on b
  Call(a, "UpdateUserData", record("phone", 2));
  Call(b, "UpdateUserData", record("tablet", 2), 409);  // its hand-out predates the phone's update
  // The tablet sends index 0 and gets 2 back, the phone's update made through the same process.
  // This login renews the tablet's hand-out, so the index 2 refused before is accepted next.
  EXPECT_EQ(Json::parse(Call(a, "Login", record("tablet", 0)))["data"]["index_update"], 2);
  Call(b, "UpdateUserData", record("tablet", 2));
  // Now the phone is behind: its index 3 is higher than the stored 2 and still gets 409, since the
  // tablet has written since the phone's last login. The hand-out decides, not the index alone.
  Call(a, "UpdateUserData", record("phone", 3), 409);
  EXPECT_EQ(first.Stop(), 0);
  EXPECT_EQ(second.Stop(), 0);
}

}  // namespace
