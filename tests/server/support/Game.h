#pragma once
// A game's side of the cloud functions, for tests: signed-in players, their records, and calls
// with the right (or a deliberately wrong) token, on a clock the test steps by hand.
#include <atomic>
#include <memory>
#include <string>

#include "server/service/CloudFunctions.h"
#include "server/service/Identity.h"
#include "server/service/JsonFields.h"
#include "tests/server/support/Backend.h"

namespace servertest {

inline constexpr const char* kAppId = "lanesong";
inline constexpr const char* kClientKey = "test-client-key";

class Game {
 public:
  // board_max_age_ms: as the server's --board-cache-ms (0: every board read from the database).
  explicit Game(server::RateLimit rate = {}, std::int64_t board_max_age_ms = 0)
      : now_(std::make_shared<std::atomic<std::int64_t>>(1'800'000'000'000)),
        url_(TestBackend().FreshUrl()),
        store_(server::OpenStore({url_, false, 4})),
        tokens_(engine::Bytes(32, 7), kAppId, Clock()),
        limiter_(rate, Clock()),
        functions_(*store_, tokens_, {kAppId, kClientKey}, limiter_, Clock(), board_max_age_ms) {}

  server::Clock Clock() const {
    return [now = now_] { return now->load(); };
  }
  void Advance(std::int64_t ms) { *now_ += ms; }
  std::int64_t Now() const { return *now_; }

  server::Store& store() { return *store_; }
  // The database's address, for a second server on it.
  const std::string& url() const { return url_; }
  const server::SignedTokens& tokens() const { return tokens_; }
  std::string TokenFor(const std::string& account) const {
    return tokens_.Issue({account, "Player " + account}).token;
  }

  // A record of the game's JSON form, signed in as `account`, written by `device`.
  static server::Json Record(const std::string& account, const std::string& device, int index_update) {
    return server::Json{{"facebook_id", account},
                        {"facebook_name", "Player " + account},
                        {"profile", {{"facebook_id", account}, {"facebook_name", "Player " + account}}},
                        {"device_sync_name", device},
                        {"index_update", index_update}};
  }

  server::Reply Call(const std::string& name, const server::Json& params, const std::string& app = kAppId,
                     const std::string& key = kClientKey) {
    return CallRaw(name, params.dump(), app, key);
  }
  server::Reply CallRaw(const std::string& name, const std::string& body, const std::string& app = kAppId,
                        const std::string& key = kClientKey) {
    return functions_.Call({name, app, key, body, "127.0.0.1"});
  }
  // "Login" or "UpdateUserData" with the record and the account's own token.
  server::Reply Send(const std::string& name, const server::Json& record) {
    return Call(name, {{"user_data_raw", record.dump()}, {"access_token", TokenFor(record["facebook_id"])}});
  }

  static server::Json Body(const server::Reply& reply) { return server::Json::parse(reply.body); }

 private:
  std::shared_ptr<std::atomic<std::int64_t>> now_;
  std::string url_;
  std::unique_ptr<server::Store> store_;
  server::SignedTokens tokens_;
  server::RateLimiter limiter_;
  server::CloudFunctions functions_;
};

}  // namespace servertest
