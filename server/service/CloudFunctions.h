#pragma once
// POST /functions/NAME: the game's account and leaderboard calls.
#include <string>

#include "server/service/BoardCache.h"
#include "server/service/Identity.h"
#include "server/service/PlaceCache.h"
#include "server/service/RateLimiter.h"
#include "server/service/Reply.h"
#include "server/store/Store.h"

namespace server {

struct AppCredentials {
  std::string application_id;
  std::string client_key;  // empty: no client is admitted
};

struct FunctionCall {
  std::string name;
  std::string application_id;  // X-Application-Id
  std::string client_key;      // X-Client-Key
  std::string body;
  std::string address;  // the peer, for rate limits of calls without an account
};

class CloudFunctions {
 public:
  // board_max_age_ms: how long a ranking board and the counts behind a caller's place may be served
  // from memory (BoardCache, PlaceCache); 0 never.
  CloudFunctions(Store& store, const IdentityVerifier& verifier, AppCredentials credentials,
                 RateLimiter& limiter, Clock clock, std::int64_t board_max_age_ms = 0);
  Reply Call(const FunctionCall& call);

 private:
  Reply Dispatch(const FunctionCall& call, const Json& params);
  Json Login(const Json& params, const FunctionCall& call);
  Reply UpdateUserData(const Json& params, const FunctionCall& call);
  Json DeleteAccount(const Json& params, const FunctionCall& call);
  Reply GetGlobalRanking(const Json& params, const FunctionCall& call);
  Reply GetEachSongRanking(const Json& params, const FunctionCall& call);
  Json SongScoreUpdate(const Json& params, const FunctionCall& call);

  // The token's identity when it is the account the call names; else 401 or 403. Also counts the
  // call against the account's rate limit.
  Identity Authorise(const Json& params, const std::string& account, const FunctionCall& call);
  void Admit(const std::string& key);
  Json Common(int result_code, bool is_new) const;

  Store& store_;
  const IdentityVerifier& verifier_;
  AppCredentials credentials_;
  RateLimiter& limiter_;
  Clock clock_;
  BoardCache boards_;
  PlaceCache places_;
};

}  // namespace server
