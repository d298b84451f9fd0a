/*
 * Finds a file by the last segment of its address, first in the data folder, then among the
 * built-in items, then over the network, and stores what it gets from the last two. Load and
 * LoadCacheOrDowload come down to LoadBytesCacheOrDownload, which works in bytes and lets the
 * Deliver wrapper convert to text. Awake must run before Load can find a loader and before
 * built-in files are known. The static half is a file store: every path is built by GetLocalPath,
 * and encryption applies only to text saved or loaded with its flag set.
 */
#include "data/loader/XLoader.h"

#include <filesystem>
#include <system_error>

#include "data/storage/FileHelper.h"
#include "data/tables/ParseNumber.h"
#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/TripleDes.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/Resources.h"

namespace game {

engine::Ref<XLoader> XLoader::Instance;

namespace {

// "?" passes here only so that ValidateFileName can turn it into "_" afterwards.
bool IsKeptInFileName(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '?' ||
         c == '_';
}

// Each character outside 7-bit ASCII becomes one "?": a whole UTF-8 sequence, or a stray byte.
std::string ToAscii(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // The lead byte gives the expected length, and the loop counts the continuation bytes really
    // there. "é" (C3 A9) has both its bytes and becomes one "?". With C3 followed by "A", only one
    // of two is found, so C3 alone becomes "?" and "A" is kept.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t taken = 1;
    while (taken < length && i + taken < text.size() &&
           (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80)
      ++taken;
    out += '?';
    i += taken == length ? length : 1;
  }
  return out;
}

std::optional<engine::Bytes> TextKey(const std::string& strKey) {
  engine::CryptoResult digest = engine::Md5::Digest(std::string_view(strKey));
  if (!digest.ok()) return std::nullopt;
  return std::move(digest.bytes);  // 16 bytes: the two-key form of Triple DES
}

}  // namespace

std::string XLoader::VCL() {
  return engine::BuildSettings::Get("textStoreKey");
}

std::vector<XLoader::Item> XLoader::EmbedItemsFromResources() {
  std::vector<Item> items;
  // Only names are collected; the bytes stay empty until TryGetEmbedData first needs them.
  for (const std::string& name : engine::Resources::ListFiles(kEmbedFolder))
    items.push_back(Item{name, {}, TextAsset{std::string(kEmbedFolder) + "/" + name, {}}});
  return items;
}

void XLoader::Awake() {
  Instance = this;
  // Items set before Awake are kept, and the resources folder is then not listed.
  if (embedItems.empty()) embedItems = EmbedItemsFromResources();
}

void XLoader::OnDestroy() {
  // A loader that has been replaced as Instance must not clear its successor.
  if (Instance == this) Instance.Reset();
}

void XLoader::LoadBytesCacheOrDownload(const std::string& path, bool asText,
                                       const std::function<void(const Bytes&, const std::string&)>& deliver,
                                       Failed onError) {
  auto fail = [&onError](const std::string& message) {
    if (onError) onError(message);
  };
  if (path.empty()) return fail("Path is empty!");
  // The last segment keeps any query: "lists/a.txt?v=2" gives "a.txt?v=2", which is stored as
  // "a.txt_v2". Addresses with the same last segment share one stored file.
  const std::size_t slash = path.rfind('/');
  const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (fileName.empty()) return fail("File name is empty!");

  // Bytes found here are delivered and the download still starts, so onCompleted can run twice
  // ("cache", then "online"), and onError can follow a successful delivery.
  if (std::optional<Bytes> cached = LoadAndCacheEmbedFile(fileName)) {
    if (deliver) deliver(*cached, "cache");
    // A text once stored is served from the device for ever; a changed file needs a new name.
    if (asText) return;
  }
  // Everything is captured by value, because the callbacks run after this method has returned.
  auto onDownloaded = [path, fileName, deliver, onError](const Bytes& bytes) {
    // An empty answer counts as a failure and is not stored; a stored empty text would be
    // delivered from the device on later loads.
    if (bytes.empty()) {
      if (onError) onError("Download file error: result is null!\n" + path);
      return;
    }
    SaveFile(bytes, fileName);
    if (deliver) deliver(bytes, "online");
  };
  // The request's own error text is dropped here; the caller gets the address instead.
  auto onFailed = [path, onError](const std::string&) {
    if (onError) onError("Download file error:\n" + path);
  };
  StartRoutine(Download(path, std::move(onDownloaded), std::move(onFailed), kDownloadTimeout));
}

engine::Routine XLoader::Download(std::string uri, std::function<void(const Bytes&)> onCompleted,
                                  Failed onError, double timeout) {
  // The routine's parameters are taken by value because it outlives the call that starts it; a
  // reference could dangle once it resumes after co_await.
  std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(std::move(uri));
  request->SetTimeout(timeout);
  co_await request;
  if (!request->succeeded()) {
    if (onError) onError(request->error());
  } else if (onCompleted) {
    onCompleted(request->bytes());
  }
}

std::optional<XLoader::Bytes> XLoader::LoadAndCacheEmbedFile(const std::string& fileName) {
  // A stored file that cannot be read falls through to the built-in copy, which then replaces it.
  if (Exists(fileName))
    if (std::optional<Bytes> stored = LoadFile(fileName)) return stored;
  const TextAsset* builtIn = TryGetEmbedData(fileName);
  if (!builtIn) return std::nullopt;
  // Once this is stored, the file on the device is found first, even if the built-in copy later
  // differs. A failed write is only logged, and the bytes are still returned.
  SaveFile(builtIn->bytes, fileName);
  return builtIn->bytes;
}

const TextAsset* XLoader::TryGetEmbedData(const std::string& fileName) {
  if (auto it = itemsMapper.find(fileName); it != itemsMapper.end()) return &it->second.data;
  for (const Item& item : embedItems) {
    if (item.fileName != fileName) continue;
    // Works on a copy, so embedItems keeps its unread entry and the loaded bytes live in
    // itemsMapper.
    Item found = item;
    if (!found.data.resourceName.empty() && found.data.bytes.empty()) {
      std::optional<Bytes> bytes = engine::Resources::LoadBytes(found.data.resourceName);
      if (!bytes) {
        engine::Log::Error("Built-in file not readable: " + found.data.resourceName);
        // Nothing is remembered on failure, so the next lookup tries the resource again.
        return nullptr;
      }
      found.data.bytes = std::move(*bytes);
    }
    // The pointer stays good while the entry exists: an unordered_map does not move its elements
    // when it grows.
    return &itemsMapper.emplace(fileName, std::move(found)).first->second.data;
  }
  return nullptr;
}

std::string XLoader::GetLocalPath(const std::string& fileName) {
  return FileHelper::DataPath() + "/" + ValidateFileName(fileName);
}

std::string XLoader::ValidateFileName(const std::string& fileName) {
  const std::string_view trimmed = TrimWhiteSpace(fileName);
  std::string kept;
  for (char c : trimmed)
    if (IsKeptInFileName(c)) kept += c;
  std::string out(TrimWhiteSpace(kept));
  for (char& c : out)
    if (c == '?') c = '_';
  return out;
}

bool XLoader::Exists(const std::string& fileName) {
  std::error_code ec;
  // With the error code given, a path that cannot be examined counts as missing instead of
  // throwing.
  return std::filesystem::is_regular_file(GetLocalPath(fileName), ec);
}

void XLoader::SaveFile(const std::string& data, const std::string& fileName, bool encrypt) {
  const std::string content = encrypt ? Encrypt(data, VCL()) : data;
  if (engine::IoResult r = engine::DiskFile::WriteAtomically(GetLocalPath(fileName), content); !r)
    engine::Log::Error("Save file error: " + r.error);
}

void XLoader::SaveFile(const Bytes& data, const std::string& fileName) {
  // Bytes are stored as they are; Encrypt would first turn those outside ASCII into "?".
  SaveFile(std::string(data.begin(), data.end()), fileName, false);
}

std::optional<std::string> XLoader::LoadFile(const std::string& fileName, bool crypted) {
  engine::FileReadResult read = engine::DiskFile::Read(GetLocalPath(fileName));
  if (!read.bytes) {
    engine::Log::Warning("-----> LoadFile error: " + read.error);
    return std::nullopt;
  }
  // `crypted` must match the `encrypt` the file was saved with, since nothing in the file records
  // it.
  return crypted ? Decrypt(*read.bytes, VCL()) : std::move(*read.bytes);
}

std::optional<XLoader::Bytes> XLoader::LoadFile(const std::string& fileName) {
  std::optional<std::string> text = LoadFile(fileName, false);
  if (!text) return std::nullopt;
  return Bytes(text->begin(), text->end());
}

std::string XLoader::Encrypt(const std::string& strToEncrypt, const std::string& strKey) {
  std::optional<engine::Bytes> key = TextKey(strKey);
  if (!key) return {};
  // The reduction to ASCII cannot be undone: "café" comes back from Decrypt as "caf?".
  const std::string ascii = ToAscii(strToEncrypt);
  engine::CryptoResult cipher =
      engine::TripleDes::EncryptEcb(*key, engine::Bytes(ascii.begin(), ascii.end()));
  return cipher.ok() ? engine::Base64::Encode(cipher.bytes) : std::string();
}

std::string XLoader::Decrypt(const std::string& strEncrypted, const std::string& strKey) {
  std::optional<engine::Bytes> key = TextKey(strKey);
  std::optional<engine::Bytes> cipher = engine::Base64::Decode(strEncrypted);
  // Text that is not Base64 ends here, and a failed decryption below gives the same empty text, so
  // a caller cannot tell these from an empty original.
  if (!key || !cipher) return {};
  engine::CryptoResult plain = engine::TripleDes::DecryptEcb(*key, *cipher);
  return plain.ok() ? std::string(plain.bytes.begin(), plain.bytes.end()) : std::string();
}

}  // namespace game
