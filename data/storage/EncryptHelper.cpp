/*
 * Encrypts and decrypts note files with one key and IV taken from the build settings. The first
 * call of either method reads both settings through Keys and SettingBytes; later calls reuse them.
 * Bad settings and failed cipher calls both surface as the same kind of StorageError.
 */
#include "data/storage/EncryptHelper.h"

#include <optional>
#include <string>
#include <string_view>

#include "data/storage/StorageError.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/storage/BuildSettings.h"

namespace game {
namespace {

// Two digits make one byte, in either letter case: "0aFF" gives 10 and 255. An odd length or
// another character gives nullopt; an empty text gives no bytes, which SettingBytes then refuses
// by size.
std::optional<EncryptHelper::Bytes> FromHex(std::string_view hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return std::nullopt;
  EncryptHelper::Bytes out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return out;
}

// The 16 bytes of a hex setting; the message names the setting, never its value.
EncryptHelper::Bytes SettingBytes(std::string_view key) {
  std::optional<EncryptHelper::Bytes> bytes = FromHex(engine::BuildSettings::Get(key));
  // The key size also serves for the IV, since an AES block is 16 bytes like this key.
  if (!bytes || bytes->size() != engine::Aes128Cbc::kKeySize)
    throw StorageError(StorageError::Kind::DecryptFailed,
                       "Build setting " + std::string(key) + " is not 16 bytes of hex");
  return *bytes;
}

struct KeyAndIv {
  EncryptHelper::Bytes key, iv;
};

// If a setting is bad, the exception leaves the static unset, so the next call tries again and
// throws again.
const KeyAndIv& Keys() {
  static const KeyAndIv keys{SettingBytes("noteFileKey"), SettingBytes("noteFileIv")};
  return keys;
}

EncryptHelper::Bytes Checked(engine::CryptoResult result) {
  if (!result.ok()) throw StorageError(StorageError::Kind::DecryptFailed, "Note file: " + result.error);
  return std::move(result.bytes);
}

}  // namespace

EncryptHelper::Bytes EncryptHelper::Decrypt(const Bytes& data) {
  const KeyAndIv& k = Keys();
  return Checked(engine::Aes128Cbc::Decrypt(k.key, k.iv, data));
}

EncryptHelper::Bytes EncryptHelper::Encrypt(const Bytes& data) {
  const KeyAndIv& k = Keys();
  return Checked(engine::Aes128Cbc::Encrypt(k.key, k.iv, data));
}

}  // namespace game
