/*
 * Runs Triple DES through EvpCipher: each direction first gets the library, then lets the key
 * length choose the cipher, so a missing library or a key of any other length ends in a failure
 * result before the data is touched.
 */
#include "platform/crypto/TripleDes.h"

#include "platform/crypto/EvpCipher.h"

namespace engine {
namespace {

const EVP_CIPHER* CipherFor(const LibCrypto& crypto, const Bytes& key) {
  if (key.size() == 16) return crypto.EVP_des_ede_ecb();
  if (key.size() == 24) return crypto.EVP_des_ede3_ecb();
  return nullptr;
}

}  // namespace

CryptoResult TripleDes::EncryptEcb(const Bytes& key, const Bytes& plaintext) {
  const LibCrypto* crypto = LibCrypto::Get();
  if (!crypto) return LibCrypto::Unavailable();
  const EVP_CIPHER* cipher = CipherFor(*crypto, key);
  if (!cipher) return CryptoResult::Failure("Triple DES needs a 16- or 24-byte key");
  return EvpCipher::Run(*crypto, cipher, EvpCipher::Direction::Encrypt, key, nullptr, true, plaintext);
}

CryptoResult TripleDes::DecryptEcb(const Bytes& key, const Bytes& ciphertext) {
  const LibCrypto* crypto = LibCrypto::Get();
  if (!crypto) return LibCrypto::Unavailable();
  const EVP_CIPHER* cipher = CipherFor(*crypto, key);
  if (!cipher) return CryptoResult::Failure("Triple DES needs a 16- or 24-byte key");
  // Padding adds 1 to 8 bytes, so 8 bytes of plaintext encrypt to 16 and even empty plaintext
  // gives 8: an empty ciphertext cannot come from EncryptEcb.
  if (ciphertext.empty() || ciphertext.size() % 8 != 0)
    return CryptoResult::Failure("Triple DES input is not a whole number of blocks");
  return EvpCipher::Run(*crypto, cipher, EvpCipher::Direction::Decrypt, key, nullptr, true, ciphertext);
}

}  // namespace engine
