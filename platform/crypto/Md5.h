#pragma once
// MD5 digests (16 bytes). Used to derive keys from key texts, never to protect data.
#include <string_view>

#include "platform/crypto/CryptoResult.h"

namespace engine {

class Md5 {
 public:
  static CryptoResult Digest(const Bytes& data);
  static CryptoResult Digest(std::string_view text);
};

}  // namespace engine
