#pragma once
// The outcome of a cryptographic operation: the bytes, or a message saying what went wrong.
// Messages never contain keys, IVs or data.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

struct CryptoResult {
  Bytes bytes;
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
  static CryptoResult Success(Bytes b) { return {std::move(b), {}}; }
  static CryptoResult Failure(std::string message) { return {{}, std::move(message)}; }
};

}  // namespace engine
