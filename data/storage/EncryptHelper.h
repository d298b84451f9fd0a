#pragma once
// Encrypted note files (".inc"): AES-128-CBC with zero padding under the build settings' key and IV
// ("noteFileKey", "noteFileIv": 16 bytes each, as hex). Decryption keeps the zero padding, so its
// output has the input's length. The key and IV are never logged.
#include <cstdint>
#include <vector>

namespace game {

class EncryptHelper {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Throws StorageError (DecryptFailed) when the input is not whole 16-byte blocks or the key or IV
  // setting is missing or malformed.
  static Bytes Decrypt(const Bytes& data);
  // The inverse, for the tool that makes ".inc" files; throws like Decrypt.
  static Bytes Encrypt(const Bytes& data);
};

}  // namespace game
