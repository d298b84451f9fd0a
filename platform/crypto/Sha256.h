#pragma once
// SHA-256 digests and HMAC-SHA256 tags (32 bytes each), with the helpers that go with them: a
// comparison whose time does not depend on where two tags differ, lower-case hex, random bytes.
#include <string>
#include <string_view>

#include "platform/crypto/CryptoResult.h"

namespace engine {

class Sha256 {
 public:
  static constexpr std::size_t kSize = 32;
  static CryptoResult Digest(std::string_view data);
  static std::string HexDigest(std::string_view data);  // empty only if OpenSSL fails
};

class HmacSha256 {
 public:
  static CryptoResult Tag(const Bytes& key, std::string_view data);
};

// True when both hold the same bytes. Runs over the whole of equal-length inputs, so a forger timing
// the answer learns nothing about how many leading bytes of a tag were right.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

std::string HexEncode(const Bytes& data);

// Bytes from OpenSSL's generator, for keys and identifiers.
CryptoResult RandomBytes(std::size_t count);

}  // namespace engine
