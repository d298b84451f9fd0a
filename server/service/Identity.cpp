/*
 * Issues and checks signed access tokens, and loads or makes the key that signs them. A token is a
 * JSON claims object in Base64, a dot, and the hex HMAC-SHA256 of that Base64 text. Issuing and
 * verifying share one signing step and no record of tokens is kept, so processes with the same key
 * and audience accept each other's tokens.
 */
#include "server/service/Identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Sha256.h"

namespace server {

SignedTokens::SignedTokens(engine::Bytes key, std::string audience, Clock clock)
    : key_(std::move(key)), audience_(std::move(audience)), clock_(std::move(clock)) {}

// The clock counts milliseconds: 30 days are 2,592,000 s, so the expiry lies 2,592,000,000 ms
// ahead, more than 32 signed bits hold.
IssuedToken SignedTokens::Issue(const Identity& identity) const {
  return IssueFor(identity, audience_, clock_() + kLifetimeSeconds * 1000);
}

IssuedToken SignedTokens::IssueFor(const Identity& identity, const std::string& audience,
                                   std::int64_t expiry_ms) const {
  const Json claims{
      {"sub", identity.subject}, {"name", identity.name}, {"aud", audience}, {"exp", expiry_ms}};
  const std::string dumped = claims.dump();
  const std::string payload = engine::Base64::Encode(engine::Bytes(dumped.begin(), dumped.end()));
  // Whole seconds, rounded down: 1999 ms left gives 1, and an expiry already past gives 0.
  return {payload + "." + Sign(payload), std::max<std::int64_t>(0, (expiry_ms - clock_()) / 1000)};
}

// Signs the Base64 text rather than the JSON, so that Verify can check a token before decoding it.
std::string SignedTokens::Sign(const std::string& payload) const {
  const engine::CryptoResult tag = engine::HmacSha256::Tag(key_, payload);
  if (!tag.ok()) throw std::runtime_error(tag.error);
  return engine::HexEncode(tag.bytes);
}

// The first failed check decides the result: a token that is both expired and for another app is
// reported as kOtherAudience.
VerifiedToken SignedTokens::Verify(const std::string& token) const {
  const std::size_t dot = token.find('.');
  if (dot == std::string::npos || token.size() > 4096) return {TokenCheck::kMalformed, {}};
  const std::string payload = token.substr(0, dot);
  // The comparison takes constant time, so its duration does not show how much of a wrong
  // signature matched.
  if (!engine::ConstantTimeEquals(token.substr(dot + 1), Sign(payload))) return {TokenCheck::kForged, {}};
  // Only a payload we signed is parsed.
  const std::optional<engine::Bytes> decoded = engine::Base64::Decode(payload);
  if (!decoded) return {TokenCheck::kMalformed, {}};
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception; that is no object, so the next test reports it as malformed.
  const Json claims = Json::parse(decoded->begin(), decoded->end(), nullptr, false);
  if (!claims.is_object() || !claims.contains("sub") || !claims["sub"].is_string() ||
      !claims.contains("aud") || !claims["aud"].is_string() || !claims.contains("exp") ||
      !claims["exp"].is_number_integer() || !claims.contains("name") || !claims["name"].is_string())
    return {TokenCheck::kMalformed, {}};
  if (!engine::ConstantTimeEquals(claims["aud"].get<std::string>(), audience_))
    return {TokenCheck::kOtherAudience, {}};
  // A token is already expired in the very millisecond of its "exp".
  if (claims["exp"].get<std::int64_t>() <= clock_()) return {TokenCheck::kExpired, {}};
  return {TokenCheck::kValid, {claims["sub"].get<std::string>(), claims["name"].get<std::string>()}};
}

namespace {

constexpr std::size_t kKeySize = 32;

engine::Bytes ReadKey(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot read key file " + path);
  // Modes 0600 and 0400 pass; 0640 is refused for its one group bit.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    throw std::runtime_error("key file " + path + " is open to other users (chmod 600 it)");
  std::ifstream in(path, std::ios::binary);
  engine::Bytes key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This also catches a file that could not be opened, since it reads as zero bytes.
  if (key.size() != kKeySize)
    throw std::runtime_error("key file " + path + " does not hold " + std::to_string(kKeySize) + " bytes");
  return key;
}

}  // namespace

engine::Bytes LoadOrCreateKey(const std::string& path) {
  // An existing file is used or refused, never replaced: a new key would invalidate the tokens
  // signed with the old one.
  if (access(path.c_str(), F_OK) == 0) return ReadKey(path);
  const engine::CryptoResult key = engine::RandomBytes(kKeySize);
  if (!key.ok()) throw std::runtime_error(key.error);
  // Written beside the target and linked in place: a peer starting at the same moment sees either
  // no file or the whole key, and link() refuses to replace a key the peer made first.
  const std::string temporary = path + ".new." + std::to_string(getpid());
  // The mode is given at creation, so the key is at no moment readable by others.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) throw std::runtime_error("cannot create key file " + path);
  // A short write counts as failure, and fsync comes before the link so that the final name does
  // not reach the disk ahead of the bytes.
  const bool written =
      write(fd, key.bytes.data(), key.bytes.size()) == static_cast<ssize_t>(key.bytes.size()) &&
      fsync(fd) == 0;
  close(fd);
  const bool linked = written && link(temporary.c_str(), path.c_str()) == 0;
  // Saved at once, because unlink may overwrite errno.
  const int link_error = errno;
  unlink(temporary.c_str());
  if (!linked && !(written && link_error == EEXIST))
    throw std::runtime_error("cannot create key file " + path);
  // Read back from the file, since after EEXIST the key in force is the peer's and not the one
  // made here.
  return ReadKey(path);
}

}  // namespace server
