#pragma once
// AES-128 in CBC mode with zero padding: the plaintext is padded with zero bytes to a multiple of
// 16 (nothing is added when it already is one), and decryption keeps those zeros, so the output
// always has the input's length.
#include "platform/crypto/CryptoResult.h"

namespace engine {

class Aes128Cbc {
 public:
  static constexpr std::size_t kKeySize = 16;
  static constexpr std::size_t kBlockSize = 16;

  static CryptoResult Encrypt(const Bytes& key, const Bytes& iv, const Bytes& plaintext);
  // Fails unless the input is a multiple of 16 bytes long.
  static CryptoResult Decrypt(const Bytes& key, const Bytes& iv, const Bytes& ciphertext);
};

}  // namespace engine
