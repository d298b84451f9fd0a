/*
 * Checks the key and IV against what the cipher asks for, then runs set-up, update and final on a
 * fresh context and returns the joined output. Each failure comes back as a CryptoResult message,
 * and the context is freed on every way out.
 */
#include "platform/crypto/EvpCipher.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {

CryptoResult EvpCipher::Run(const LibCrypto& crypto, const EVP_CIPHER* cipher, Direction direction,
                            const Bytes& key, const Bytes* iv, bool padding, const Bytes& input) {
  if (!cipher) return CryptoResult::Failure("cipher not available");
  // The library is handed bare pointers without lengths, so a short key or IV would be read past
  // its end.
  if (key.size() != static_cast<std::size_t>(crypto.EVP_CIPHER_get_key_length(cipher)))
    return CryptoResult::Failure("wrong key length");
  const int ivLength = crypto.EVP_CIPHER_get_iv_length(cipher);
  // A mode without an IV, such as ECB, reports length 0; iv may then be null and is ignored.
  if (ivLength > 0 && (!iv || iv->size() != static_cast<std::size_t>(ivLength)))
    return CryptoResult::Failure("wrong IV length");

  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(crypto.EVP_CIPHER_CTX_new(),
                                                                      crypto.EVP_CIPHER_CTX_free);
  if (!ctx) return CryptoResult::Failure("out of memory");
  const int enc = direction == Direction::Encrypt ? 1 : 0;
  if (crypto.EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), ivLength > 0 ? iv->data() : nullptr,
                               enc) != 1)
    return CryptoResult::Failure("cipher set-up failed");
  // Comes after the set-up, because the setting belongs to a context that already has its cipher.
  crypto.EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);

  // Room for one extra block, as PKCS#7 always adds something: 16 bytes encrypted with padding by
  // a 16-byte block cipher become 32.
  Bytes out(input.size() + static_cast<std::size_t>(crypto.EVP_CIPHER_get_block_size(cipher)));
  int written = 0;
  // An empty vector may have a null data pointer, so update is skipped; final still runs and with
  // padding on writes a whole block.
  if (!input.empty() && crypto.EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                                                static_cast<int>(input.size())) != 1)
    return CryptoResult::Failure("cipher update failed");
  int final = 0;
  // Final writes straight after the bytes from update, so the two counts together are the output's
  // length. Without padding it fails if part of a block is left over.
  if (crypto.EVP_CipherFinal_ex(ctx.get(), out.data() + written, &final) != 1)
    return CryptoResult::Failure(padding ? "bad padding or wrong key"
                                         : "input is not a whole number of blocks");
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(final));
  return CryptoResult::Success(std::move(out));
}

}  // namespace engine
