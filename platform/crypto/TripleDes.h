#pragma once
// Triple DES in ECB mode with PKCS#7 padding. A 16-byte key is the two-key form (K1 K2 K1),
// a 24-byte key the three-key form.
#include "platform/crypto/CryptoResult.h"

namespace engine {

class TripleDes {
 public:
  static CryptoResult EncryptEcb(const Bytes& key, const Bytes& plaintext);
  // Fails on a length that is not a multiple of 8 or on bad padding (mostly: a wrong key).
  static CryptoResult DecryptEcb(const Bytes& key, const Bytes& ciphertext);
};

}  // namespace engine
