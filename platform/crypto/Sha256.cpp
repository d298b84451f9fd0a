/*
 * Offers SHA-256 digests, HMAC-SHA256 tags, hex text, random bytes and a comparison whose time
 * does not depend on where two values differ. The operations that need libcrypto fetch it first
 * and pass on its error when it is unavailable; hex and comparison work without it.
 */
#include "platform/crypto/Sha256.h"

#include <climits>

#include "platform/crypto/LibCrypto.h"

namespace engine {

CryptoResult Sha256::Digest(std::string_view data) {
  const LibCrypto* crypto = LibCrypto::Get();
  if (!crypto) return LibCrypto::Unavailable();
  // Starts at the library's largest digest size and shrinks to the 32 bytes that SHA-256 writes.
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (crypto->EVP_Digest(data.data(), data.size(), digest.data(), &length, crypto->EVP_sha256(), nullptr) !=
      1)
    return CryptoResult::Failure("SHA-256 not available");
  digest.resize(length);
  return CryptoResult::Success(std::move(digest));
}

std::string Sha256::HexDigest(std::string_view data) {
  const CryptoResult digest = Digest(data);
  // An empty string means failure; a real digest has 64 characters, even for empty data.
  return digest.ok() ? HexEncode(digest.bytes) : std::string();
}

CryptoResult HmacSha256::Tag(const Bytes& key, std::string_view data) {
  // The library takes the key length as an int, so a longer one would be changed by the cast
  // below.
  if (key.size() > INT_MAX) return CryptoResult::Failure("HMAC key too long");
  const LibCrypto* crypto = LibCrypto::Get();
  if (!crypto) return LibCrypto::Unavailable();
  Bytes tag(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (crypto->HMAC(crypto->EVP_sha256(), key.data(), static_cast<int>(key.size()),
                   reinterpret_cast<const unsigned char*>(data.data()), data.size(), tag.data(),
                   &length) == nullptr)
    return CryptoResult::Failure("HMAC-SHA256 not available");
  tag.resize(length);
  return CryptoResult::Success(std::move(tag));
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // Different lengths return at once, so the length itself is not hidden by the timing, only the
  // content.
  if (a.size() != b.size()) return false;
  // Every byte's difference is gathered, none is looked at alone; volatile keeps the compiler from
  // ending the loop at the first one.
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::string HexEncode(const Bytes& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(data.size() * 2);
  for (std::uint8_t byte : data) {
    // The high half of the byte comes first: 0xa3 becomes "a3", and 0x05 keeps its leading zero as
    // "05".
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0f]);
  }
  return hex;
}

CryptoResult RandomBytes(std::size_t count) {
  const LibCrypto* crypto = LibCrypto::Get();
  if (!crypto) return LibCrypto::Unavailable();
  Bytes bytes(count);
  // The size test stands first so that the cast to int runs only on a count that fits. On failure
  // the buffer is dropped and only the message is returned.
  if (count > INT_MAX || crypto->RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
    return CryptoResult::Failure("no random bytes available");
  return CryptoResult::Success(std::move(bytes));
}

}  // namespace engine
