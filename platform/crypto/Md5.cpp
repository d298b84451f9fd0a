/*
 * Hashes a whole buffer in one library call; the text overload copies its characters into bytes
 * and takes the same path.
 */
#include "platform/crypto/Md5.h"

#include "platform/crypto/LibCrypto.h"

namespace engine {

CryptoResult Md5::Digest(const Bytes& data) {
  const LibCrypto* crypto = LibCrypto::Get();
  if (!crypto) return LibCrypto::Unavailable();
  // Sized for the largest digest the library makes, then cut to the length it reports.
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (crypto->EVP_Digest(data.data(), data.size(), digest.data(), &length, crypto->EVP_md5(), nullptr) != 1)
    return CryptoResult::Failure("MD5 not available");
  digest.resize(length);
  return CryptoResult::Success(std::move(digest));
}

CryptoResult Md5::Digest(std::string_view text) {
  return Digest(Bytes(text.begin(), text.end()));
}

}  // namespace engine
