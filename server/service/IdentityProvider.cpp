/*
 * Answers sign-in, profile, friends and picture requests from the accounts in the store. Signing
 * in turns a name into an account and a token; the profile and friends requests bring that token
 * back, and Caller resolves it to an account or throws a 401. RequestErrors thrown on these paths
 * become replies within the class, while other exceptions pass on to whoever called. The picture
 * request needs no token.
 */
#include "server/service/IdentityProvider.h"

#include <charconv>

#include "platform/crypto/Sha256.h"
#include "server/service/JsonFields.h"
#include "server/service/Png.h"

namespace server {
namespace {

constexpr std::int64_t kMaxFriends = 5000;
constexpr int kPictureSide = 64;

// A new account id: 15 random decimal digits, not starting with 0 (the length of the ids the game
// was made for).
std::string NewAccountId() {
  const engine::CryptoResult random = engine::RandomBytes(8);
  if (!random.ok()) throw std::runtime_error(random.error);
  std::uint64_t value = 0;
  for (std::uint8_t byte : random.bytes) value = (value << 8) | byte;
  // The remainder lies between 0 and 899999999999999, so the sum runs from 100000000000000 to
  // 999999999999999.
  return std::to_string(100000000000000ULL + value % 900000000000000ULL);
}

// Copies only the fields asked for. Unknown names are skipped and spaces are not trimmed, so "id,
// name" yields the id alone.
Json Select(const IdpAccount& account, const std::string& fields) {
  Json out = Json::object();
  std::size_t start = 0;
  const std::string wanted = fields.empty() ? "id,name" : fields;
  // A failed find is cut down to the text's size, which makes the last field end there. For
  // "id,name", 7 characters long, start goes 0, 3, 8 and the loop ends.
  while (start <= wanted.size()) {
    const std::size_t comma = std::min(wanted.find(',', start), wanted.size());
    const std::string field = wanted.substr(start, comma - start);
    if (field == "id") out["id"] = account.id;
    if (field == "name") out["name"] = account.name;
    if (field == "email") out["email"] = "";  // no e-mail is ever asked at sign-in here
    start = comma + 1;
  }
  return out;
}

}  // namespace

IdentityProvider::IdentityProvider(Store& store, const SignedTokens& tokens)
    : store_(store), tokens_(tokens) {}

Reply IdentityProvider::SignIn(const std::string& body) {
  try {
    const Json request = ParseJson(body, "the body");
    RequireObject(request, "the body");
    const std::string name = ReadText(Require(request, "account", "account"), "account");
    if (name.empty()) throw RequestError(400, "account is empty");
    if (HasControlCharacter(name)) throw RequestError(400, "account holds a control character");
    // The new id is only an offer; the one the store returns goes into the token and the reply.
    const std::string id = store_.IdpSignIn(name, NewAccountId());
    const IssuedToken token = tokens_.Issue({id, name});
    return Reply::FromJson(
        200,
        Json{{"access_token", token.token}, {"id", id}, {"name", name}, {"expires_in", token.expires_in}});
  } catch (const RequestError& refusal) {
    return refusal.ToReply();
  }
}

IdpAccount IdentityProvider::Caller(const std::string& authorization) {
  static constexpr std::string_view kBearer = "Bearer ";
  // A header shorter than the prefix just compares unequal. The match is case-sensitive, so
  // "bearer x" is refused.
  if (authorization.compare(0, kBearer.size(), kBearer) != 0)
    throw RequestError(401, "Authorization: Bearer TOKEN is missing");
  const VerifiedToken verified = tokens_.Verify(authorization.substr(kBearer.size()));
  // Forged, expired and foreign tokens get the same answer, so the client does not learn which
  // check failed.
  if (verified.check != TokenCheck::kValid) throw RequestError(401, "the bearer token is not valid");
  // A good signature proves only that the token was issued; the account must still be in the
  // store, and its name is taken from there.
  std::optional<IdpAccount> account = store_.IdpFind(verified.identity.subject);
  if (!account) throw RequestError(401, "the bearer token's account is gone");
  return *account;
}

Reply IdentityProvider::Me(const std::string& authorization, const std::string& fields) {
  try {
    return Reply::FromJson(200, Select(Caller(authorization), fields));
  } catch (const RequestError& refusal) {
    return refusal.ToReply();
  }
}

Reply IdentityProvider::Friends(const std::string& authorization, const std::string& fields,
                                const std::string& limit) {
  try {
    const IdpAccount me = Caller(authorization);
    std::int64_t count = kMaxFriends;
    if (!limit.empty()) {
      // The whole text must be a number: "12x" stops early, too many digits set error, and "-1"
      // parses but fails the sign test. "9000" is accepted and cut to 5000, and "0" stays 0.
      const auto [end, error] = std::from_chars(limit.data(), limit.data() + limit.size(), count);
      if (error != std::errc() || end != limit.data() + limit.size() || count < 0)
        throw RequestError(400, "limit must be a count");
      count = std::min(count, kMaxFriends);
    }
    Json data = Json::array();
    for (const IdpAccount& other : store_.IdpOthers(me.id, count)) data.push_back(Select(other, fields));
    return Reply::FromJson(200, Json{{"data", std::move(data)}});
  } catch (const RequestError& refusal) {
    return refusal.ToReply();
  }
}

Reply IdentityProvider::Picture(const std::string& id) {
  if (!store_.IdpFind(id)) return RequestError(404, "no account " + id).ToReply();
  // Each account its own colour, from its id.
  const std::string digest = engine::Sha256::HexDigest(id);
  // Six hex digits make 24 bits, so a digest starting with "ff8000" gives 0xff8000, and the same
  // id gives the same colour each time.
  const auto rgb = static_cast<std::uint32_t>(std::stoul(digest.substr(0, 6), nullptr, 16));
  return Reply{200, SolidPng(rgb, kPictureSide), "image/png", {}};
}

}  // namespace server
