// Cloud function bodies: the first byte picks the function, the rest is the body. Every answer is
// JSON with a status the server means to send.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/service/CloudFunctions.h"
#include "tests/fuzz/server/FuzzStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* kFunctions[] = {
      "Login",          "UpdateUserData", "DeleteAccount", "GetGlobalRanking", "GetEachSongRanking",
      "SongScoreUpdate"};
  static const server::Clock clock = [] { return std::int64_t{1'800'000'000'000}; };
  static const server::SignedTokens tokens(engine::Bytes(32, 3), "lanesong", clock);
  static server::RateLimiter limiter({}, clock);
  static server::CloudFunctions functions(FuzzStore(), tokens, {"lanesong", "key"}, limiter, clock);
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const server::Reply reply = functions.Call({kFunctions[data[0] % 6], "lanesong", "key", body, "127.0.0.1"});
  const server::Json answer = server::Json::parse(reply.body, nullptr, false);
  if (answer.is_discarded()) std::abort();
  if (reply.status != 200 && reply.status != 400 && reply.status != 401 && reply.status != 403 &&
      reply.status != 404 && reply.status != 409)
    std::abort();
  return 0;
}
