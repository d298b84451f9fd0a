#pragma once
// One pass of an OpenSSL EVP cipher over a whole buffer; shared by the block-cipher classes.
#include <openssl/types.h>

#include "platform/crypto/CryptoResult.h"
#include "platform/crypto/LibCrypto.h"

namespace engine {

class EvpCipher {
 public:
  enum class Direction { Decrypt = 0, Encrypt = 1 };
  // `padding` turns PKCS#7 padding on; without it the input must be a multiple of the block size.
  static CryptoResult Run(const LibCrypto& crypto, const EVP_CIPHER* cipher, Direction direction,
                          const Bytes& key, const Bytes* iv, bool padding, const Bytes& input);
};

}  // namespace engine
