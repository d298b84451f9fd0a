#pragma once
// OpenSSL's libcrypto, opened at the first operation that needs it rather than with the program.
// Loading it costs every process about 1.5 MiB (mostly its relocations), which a tool converting a
// plain note file would pay for nothing; where it is loaded already (the game has it through
// curl) opening it again costs nothing. It stays open for the rest of the process.
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <string>

#include "platform/crypto/CryptoResult.h"

namespace engine {

// The functions this module calls.
#define LANESONG_LIBCRYPTO_FUNCTIONS(X) \
  X(EVP_CIPHER_CTX_new)                 \
  X(EVP_CIPHER_CTX_free)                \
  X(EVP_CIPHER_CTX_set_padding)         \
  X(EVP_CIPHER_get_block_size)          \
  X(EVP_CIPHER_get_iv_length)           \
  X(EVP_CIPHER_get_key_length)          \
  X(EVP_CipherInit_ex)                  \
  X(EVP_CipherUpdate)                   \
  X(EVP_CipherFinal_ex)                 \
  X(EVP_aes_128_cbc)                    \
  X(EVP_des_ede_ecb)                    \
  X(EVP_des_ede3_ecb)                   \
  X(EVP_Digest)                         \
  X(EVP_md5)                            \
  X(EVP_sha256)                         \
  X(HMAC)                               \
  X(RAND_bytes)

// Each function as a pointer of its own type, called as crypto->EVP_md5().
struct LibCrypto {
#define LANESONG_LIBCRYPTO_POINTER(name) decltype(&::name) name = nullptr;
  LANESONG_LIBCRYPTO_FUNCTIONS(LANESONG_LIBCRYPTO_POINTER)
#undef LANESONG_LIBCRYPTO_POINTER

  // The library with every function found, or null when it cannot be opened or lacks one; the
  // first call decides for the whole process.
  static const LibCrypto* Get();
  // What a caller returns when Get() gave none: says which library and why.
  static CryptoResult Unavailable();
};

}  // namespace engine
