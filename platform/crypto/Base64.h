#pragma once
// Base64 (the standard alphabet with "=" padding), without line breaks.
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/CryptoResult.h"

namespace engine {

class Base64 {
 public:
  static std::string Encode(const Bytes& data);
  // None unless the text is whole Base64: a multiple of 4 characters of the alphabet, at most two
  // "=" at the end.
  static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace engine
