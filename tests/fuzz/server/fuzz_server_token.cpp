// The token verifier on any text, and on any payload signed with the right key (so the fuzzer
// reaches the claims reader, which a forger never does).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Sha256.h"
#include "server/service/Identity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::Bytes key(32, 5);
  static const server::SignedTokens tokens(key, "lanesong", [] { return std::int64_t{1'800'000'000'000}; });
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (tokens.Verify(text).check == server::TokenCheck::kValid) std::abort();  // no forgery without the key
  const std::string payload = engine::Base64::Encode(engine::Bytes(data, data + size));
  const std::string signed_token =
      payload + "." + engine::HexEncode(engine::HmacSha256::Tag(key, payload).bytes);
  const server::VerifiedToken verified = tokens.Verify(signed_token);
  if (verified.check == server::TokenCheck::kForged) std::abort();
  return 0;
}
