#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

namespace engine {

CryptoResult Md5::Digest(const Bytes& data) {
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
    return CryptoResult::Failure("MD5 not available");
  digest.resize(length);
  return CryptoResult::Success(std::move(digest));
}

CryptoResult Md5::Digest(std::string_view text) {
  return Digest(Bytes(text.begin(), text.end()));
}

}  // namespace engine
