/*
 * Answers the game's account and leaderboard calls. Call checks the application's credentials,
 * parses the body and hands it to Dispatch, which picks the function by name. Functions that touch
 * an account first read which account the request names and then pass it to Authorise, which ties
 * it to the access token; the two ranking reads need no token and are counted against the caller's
 * address instead. Helpers refuse by throwing RequestError, and Call turns it into the reply, so
 * nothing after a failed check runs. Ranking boards are kept as finished text in boards_.
 */
#include "server/service/CloudFunctions.h"

#include <limits>

#include "platform/crypto/Sha256.h"
#include "server/service/JsonFields.h"
#include "server/service/PlayerRecord.h"

namespace server {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMaxRankingRows = 100;

constexpr int kResultDone = 1;
constexpr int kResultExisting = 2;  // "Login": the account already had a copy
constexpr int kResultConflict = 3;  // "UpdateUserData" refused by the update rule

// The record arrives as a string that itself holds JSON, so it is parsed a second time after the
// body. Login and UpdateUserData both take the account name from the result.
NormalisedRecord RecordParam(const Json& params) {
  const std::string text =
      ReadTextOfAnyLength(Require(params, "user_data_raw", "user_data_raw"), "user_data_raw");
  return NormaliseRecord(ParseJson(text, "user_data_raw"), "user_data_raw");
}

}  // namespace

// boards_ and places_ copy the member clock_, not the parameter, which has been moved from by
// then. This works because clock_ is declared before them in the class. The store, verifier and
// limiter are held by reference and must outlive this object.
CloudFunctions::CloudFunctions(Store& store, const IdentityVerifier& verifier, AppCredentials credentials,
                               RateLimiter& limiter, Clock clock, std::int64_t board_max_age_ms)
    : store_(store),
      verifier_(verifier),
      credentials_(std::move(credentials)),
      limiter_(limiter),
      clock_(std::move(clock)),
      boards_(board_max_age_ms, clock_),
      places_(store, board_max_age_ms, clock_) {}

Reply CloudFunctions::Call(const FunctionCall& call) {
  try {
    // Tested before the comparison, because an empty configured key would equal the empty key of a
    // call that sends none.
    if (credentials_.client_key.empty())
      throw RequestError(403, "this server admits no client: start it with --client-key");
    // The comparison time does not show how much of a guess was right, and the shared message does
    // not say which of the two values was wrong.
    if (!engine::ConstantTimeEquals(call.application_id, credentials_.application_id) ||
        !engine::ConstantTimeEquals(call.client_key, credentials_.client_key))
      throw RequestError(403, "X-Application-Id or X-Client-Key is wrong");
    const Json params = ParseJson(call.body, "the body");
    RequireObject(params, "the body");
    return Dispatch(call, params);
  } catch (const RequestError& refusal) {
    return refusal.ToReply();
  }
}

Reply CloudFunctions::Dispatch(const FunctionCall& call, const Json& params) {
  const std::string& name = call.name;
  // Functions returning Json have a single success form, wrapped here with status 200. The others
  // build their own Reply, for a 409 or for board text that is already serialised.
  if (name == "Login") return Reply::FromJson(200, Login(params, call));
  if (name == "UpdateUserData") return UpdateUserData(params, call);
  if (name == "DeleteAccount") return Reply::FromJson(200, DeleteAccount(params, call));
  if (name == "GetGlobalRanking") return GetGlobalRanking(params, call);
  if (name == "GetEachSongRanking") return GetEachSongRanking(params, call);
  if (name == "SongScoreUpdate") return Reply::FromJson(200, SongScoreUpdate(params, call));
  throw RequestError(404, "no function " + name);
}

Json CloudFunctions::Common(int result_code, bool is_new) const {
  return Json{{"result_code", result_code}, {"extra", ""}, {"is_new", is_new}, {"server_time", clock_()}};
}

void CloudFunctions::Admit(const std::string& key) {
  // An empty result admits the call; a value is the number of seconds to wait, which goes into
  // both the message and the error.
  if (const auto retry = limiter_.Admit(key))
    throw RequestError(429, "too many requests; retry in " + std::to_string(*retry) + " s", *retry);
}

// Runs in a fixed order: verify the token, count a failed one against the address, refuse it with
// its reason, count a valid one against its account, and only then compare accounts. Returning at
// all means the call may act for `account`.
Identity CloudFunctions::Authorise(const Json& params, const std::string& account, const FunctionCall& call) {
  const Json* token = Find(params, "access_token");
  const VerifiedToken verified =
      token && token->is_string() ? verifier_.Verify(token->get<std::string>()) : VerifiedToken{};
  // Guesses at tokens count against the address they come from.
  if (verified.check != TokenCheck::kValid) Admit("address:" + call.address);
  if (token == nullptr || !token->is_string()) throw RequestError(401, "access_token is missing");
  switch (verified.check) {
    case TokenCheck::kValid:
      break;
    case TokenCheck::kExpired:
      throw RequestError(401, "access_token has expired");
    case TokenCheck::kOtherAudience:
      throw RequestError(401, "access_token is for another application");
    case TokenCheck::kForged:
    case TokenCheck::kMalformed:
      throw RequestError(401, "access_token is not valid");
  }
  // Counted under the token's own subject, not the account named in the request: a token for A
  // used on account B spends A's allowance and then gets 403.
  Admit("account:" + verified.identity.subject);
  // An empty account name is refused outright, so it can never match an empty subject.
  if (account.empty() || !engine::ConstantTimeEquals(verified.identity.subject, account))
    throw RequestError(403, "access_token belongs to another account");
  return verified.identity;
}

Json CloudFunctions::Login(const Json& params, const FunctionCall& call) {
  const NormalisedRecord sent = RecordParam(params);
  Authorise(params, sent.copy.account, call);
  // The record names its account in two places and Authorise has checked only the first. Without
  // this test a player could store a profile that carries somebody else's id.
  if (sent.profile_facebook_id != sent.copy.account)
    throw RequestError(403, "user_data_raw.profile.facebook_id names another account");
  // One store call both creates and reads: a new account gives result code 1 with is_new true, an
  // existing one gives 2 with is_new false.
  const LoginOutcome outcome = store_.Login(sent.copy, clock_());
  Json reply = Common(outcome.created ? kResultDone : kResultExisting, outcome.created);
  // The stored record is JSON text; parsing it nests it as an object instead of an escaped string.
  reply["data"] = Json::parse(outcome.record);
  return reply;
}

Reply CloudFunctions::UpdateUserData(const Json& params, const FunctionCall& call) {
  const NormalisedRecord sent = RecordParam(params);
  Authorise(params, sent.copy.account, call);
  if (sent.profile_facebook_id != sent.copy.account)
    throw RequestError(403, "user_data_raw.profile.facebook_id names another account");
  switch (store_.Update(sent.copy, clock_())) {
    case UpdateOutcome::kStored:
      return Reply::FromJson(200, Common(kResultDone, false));
    case UpdateOutcome::kNoCopy:
      throw RequestError(404, "the account has no copy (sign in first)");
    case UpdateOutcome::kConflict:
      break;
  }
  // A conflict is answered here rather than thrown, because its body carries the common fields,
  // with result code 3, next to the error and message.
  Json reply = Common(kResultConflict, false);
  reply["error"] = ErrorCode(409);
  reply["message"] = "the copy on the server was written by another device since this one read it";
  return Reply::FromJson(409, reply);
}

Json CloudFunctions::DeleteAccount(const Json& params, const FunctionCall& call) {
  const std::string account = ReadText(Require(params, "facebook_id", "facebook_id"), "facebook_id");
  Authorise(params, account, call);
  store_.DeleteAccount(account);
  // The answer is the same whether or not the store had a copy of the account.
  return Common(kResultDone, false);
}

Reply CloudFunctions::GetGlobalRanking(const Json& params, const FunctionCall& call) {
  Admit("address:" + call.address);
  const Json* skip = Find(params, "skip_index");
  const Json* limit = Find(params, "limit");
  const Json* mine = Find(params, "total_ranking");
  const std::int64_t skip_rows = skip ? ReadInt(*skip, "skip_index", 0, kInt32Max) : 0;
  // A limit outside 1 to 100 is pulled into range rather than refused: 0 becomes 1, 500 becomes
  // 100, and no limit means 100. The board's key uses the adjusted number, so limits of 100 and
  // 500 share one cached text.
  const std::int64_t rows = std::clamp<std::int64_t>(
      limit ? ReadInt(*limit, "limit", std::numeric_limits<std::int32_t>::min(), kInt32Max) : kMaxRankingRows,
      1, kMaxRankingRows);
  std::optional<std::int64_t> my_ranking;
  if (mine) my_ranking = ReadInt(*mine, "total_ranking", 0, kInt64Max);
  // The global board shows only what the account writes change, so scores posted leave it standing.
  const std::string board = boards_.Get(
      "global " + std::to_string(skip_rows) + " " + std::to_string(rows), store_.account_writes(), [&] {
        Json data = Json::array();
        for (const RankedPlayer& player : store_.GlobalRanking(skip_rows, rows))
          data.push_back(Json{{"exp", player.exp},
                              {"total_ranking", player.total_ranking},
                              {"total_crown", player.total_crown},
                              {"total_star", player.total_star},
                              {"facebook_id", player.account},
                              {"facebook_name", player.name},
                              {"country", ""},
                              {"isVip", 0}});
        return DumpJson(data);
      });
  Json reply = Common(kResultDone, false);
  // The caller's place differs from player to player, so it stays out of the shared board text; -1
  // means that no total_ranking was sent.
  reply["index_me"] = my_ranking ? places_.PlaceOf(*my_ranking) : -1;
  return Reply::FromJsonWithMember(200, reply, "data", board);
}

Reply CloudFunctions::GetEachSongRanking(const Json& params, const FunctionCall& call) {
  Admit("address:" + call.address);
  // The range given to ReadInt makes the cast to int lossless.
  const auto song = static_cast<int>(ReadInt(Require(params, "song_id", "song_id"), "song_id", 0, kInt32Max));
  // Uses the count of all writes, unlike the global board, since a posted score can change this
  // one. The \"song \" prefix keeps its keys apart from the global ones in the same cache.
  const std::string board = boards_.Get("song " + std::to_string(song), store_.writes(), [&] {
    Json data = Json::array();
    for (const SongBest& best : store_.SongRanking(song, kMaxRankingRows))
      data.push_back(Json{{"exp", best.exp},
                          {"facebook_id", best.account},
                          {"facebook_name", best.name},
                          {"score", best.score},
                          {"isVip", 0}});
    return DumpJson(data);
  });
  return Reply::FromJsonWithMember(200, Common(kResultDone, false), "data", board);
}

Json CloudFunctions::SongScoreUpdate(const Json& params, const FunctionCall& call) {
  const auto song = static_cast<int>(ReadInt(Require(params, "song_id", "song_id"), "song_id", 0, kInt32Max));
  const Json profile =
      ParseJson(ReadTextOfAnyLength(Require(params, "profile", "profile"), "profile"), "profile");
  RequireObject(profile, "profile");
  SongBest best;
  best.account = ReadText(Require(profile, "facebook_id", "profile.facebook_id"), "profile.facebook_id");
  const Json* name = Find(profile, "facebook_name");
  best.name = name ? ReadText(*name, "profile.facebook_name") : "";
  const Json* exp = Find(profile, "exp");
  best.exp = exp ? ReadInt(*exp, "profile.exp", 0, kInt64Max) : 0;
  best.score = ReadInt(Require(profile, "score", "profile.score"), "profile.score", 0, kInt32Max);
  // Read only to refuse a bad value; the result is dropped and the boards send isVip as 0.
  if (const Json* vip = Find(profile, "isVip")) ReadInt(*vip, "profile.isVip", 0, kInt32Max);
  // Comes after the parsing because the account is named inside the profile, but before the store
  // is touched.
  Authorise(params, best.account, call);
  store_.RecordSongScore(song, best, clock_());
  return Common(kResultDone, false);
}

}  // namespace server
