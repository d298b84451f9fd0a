/*
 * Runs AES-128-CBC through EvpCipher with the library's own padding turned off, so Encrypt fills
 * up the last block itself. Key and IV lengths are checked in EvpCipher::Run.
 */
#include "platform/crypto/Aes128Cbc.h"

#include "platform/crypto/EvpCipher.h"

namespace engine {

CryptoResult Aes128Cbc::Encrypt(const Bytes& key, const Bytes& iv, const Bytes& plaintext) {
  const LibCrypto* crypto = LibCrypto::Get();
  if (!crypto) return LibCrypto::Unavailable();
  Bytes padded = plaintext;
  // Rounds up to whole blocks: 17 bytes become 32, 16 stay 16 and none stay none. The original
  // length is not recorded, so a caller that needs it must keep it.
  padded.resize((plaintext.size() + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
  return EvpCipher::Run(*crypto, crypto->EVP_aes_128_cbc(), EvpCipher::Direction::Encrypt, key, &iv, false,
                        padded);
}

CryptoResult Aes128Cbc::Decrypt(const Bytes& key, const Bytes& iv, const Bytes& ciphertext) {
  if (ciphertext.size() % kBlockSize != 0)
    return CryptoResult::Failure("AES input is not a whole number of 16-byte blocks");
  const LibCrypto* crypto = LibCrypto::Get();
  if (!crypto) return LibCrypto::Unavailable();
  return EvpCipher::Run(*crypto, crypto->EVP_aes_128_cbc(), EvpCipher::Direction::Decrypt, key, &iv, false,
                        ciphertext);
}

}  // namespace engine
