#pragma once
// Access tokens: who signed in, for which app, until when. The server's own tokens are signed with
// HMAC-SHA256; a real identity provider would plug in as another IdentityVerifier.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/crypto/CryptoResult.h"
#include "server/service/Reply.h"

namespace server {

struct Identity {
  std::string subject;  // the account id
  std::string name;
};

enum class TokenCheck { kValid, kMalformed, kForged, kExpired, kOtherAudience };

struct VerifiedToken {
  TokenCheck check = TokenCheck::kMalformed;
  Identity identity;  // only when valid
};

class IdentityVerifier {
 public:
  virtual ~IdentityVerifier() = default;
  virtual VerifiedToken Verify(const std::string& token) const = 0;
};

struct IssuedToken {
  std::string token;
  std::int64_t expires_in = 0;  // seconds
};

class SignedTokens final : public IdentityVerifier {
 public:
  static constexpr std::int64_t kLifetimeSeconds = 30LL * 24 * 3600;

  SignedTokens(engine::Bytes key, std::string audience, Clock clock);
  IssuedToken Issue(const Identity& identity) const;
  IssuedToken IssueFor(const Identity& identity, const std::string& audience, std::int64_t expiry_ms) const;
  VerifiedToken Verify(const std::string& token) const override;

 private:
  std::string Sign(const std::string& payload) const;

  engine::Bytes key_;
  std::string audience_;
  Clock clock_;
};

// The token key: 32 random bytes in a file only its owner may read, made on first use. Several
// processes sharing the file get the same key (the file is created whole or not at all).
// Throws std::runtime_error naming the file when it cannot be read or made, or is open to others.
engine::Bytes LoadOrCreateKey(const std::string& path);

}  // namespace server
