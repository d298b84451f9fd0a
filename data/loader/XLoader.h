#pragma once
// Gets a text or data file by its address: from the device's file store, else from a copy built
// into the app, else from the network (and keeps what it downloads). Also a small file store in
// the data folder whose text files can be kept encrypted (Triple DES under the build setting
// "textStoreKey", Base64 on disk). One loader lives for the whole game (Instance).
//
// Built-in items are the files of the resources folder "Embed/", each named by its file name
// (assets/Embed/songlist_global_v2.txt is the item "songlist_global_v2.txt").
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "data/loader/TextAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class XLoader : public engine::Component {
 public:
  using Bytes = std::vector<std::uint8_t>;
  template <class T>
  using Completed = std::function<void(const T& value, const std::string& source)>;  // "cache" or "online"
  using Failed = std::function<void(const std::string& message)>;

  struct Item {
    std::string fileName;  // the bare file name: the last segment of an address
    std::string url;       // informative only
    TextAsset data;
  };

  static constexpr const char* kEmbedFolder = "Embed";
  static constexpr double kDownloadTimeout = 5.0;

  static engine::Ref<XLoader> Instance;
  std::vector<Item> embedItems;                       // the built-in files
  std::unordered_map<std::string, Item> itemsMapper;  // embedItems by name, filled on first lookup

  // The text store's key (20 letters and digits), a build setting; never logged.
  static std::string VCL();
  // The built-in items found in the resources folder's Embed/ folder.
  static std::vector<Item> EmbedItemsFromResources();

  void Awake() override;
  void OnDestroy() override;

  // T is std::string or Bytes. Without a live loader reports "Instance is null!".
  template <class T>
  static void Load(const std::string& path, Completed<T> onCompleted, Failed onError);
  // A text found on the device is delivered once and not downloaded; bytes found on the device
  // are delivered, then downloaded and delivered again.
  template <class T>
  void LoadCacheOrDowload(const std::string& path, Completed<T> onCompleted, Failed onError);
  // A waiting step: one GET with the time-out; onError gets the request's error text.
  engine::Routine Download(std::string uri, std::function<void(const Bytes&)> onCompleted, Failed onError,
                           double timeout);
  // The stored file, else the built-in copy (stored first), else none.
  std::optional<Bytes> LoadAndCacheEmbedFile(const std::string& fileName);
  // The built-in item of exactly that name (case-sensitive), or null.
  const TextAsset* TryGetEmbedData(const std::string& fileName);

  // The file store, in the data folder. Every name goes through ValidateFileName.
  static std::string GetLocalPath(const std::string& fileName);
  // Keeps ASCII letters, digits, "." and "_" ("?" becomes "_"); drops every other character.
  static std::string ValidateFileName(const std::string& fileName);
  static bool Exists(const std::string& fileName);
  // Replaces the file atomically; a failure is logged ("Save file error: ..."), not raised.
  static void SaveFile(const std::string& data, const std::string& fileName, bool encrypt);
  static void SaveFile(const Bytes& data, const std::string& fileName);
  // None, with the log "-----> LoadFile error: ...", when the file cannot be read. An encrypted
  // text that does not decrypt reads as the empty text.
  static std::optional<std::string> LoadFile(const std::string& fileName, bool crypted);
  static std::optional<Bytes> LoadFile(const std::string& fileName);
  // The text as 7-bit ASCII (others become "?"), Triple DES (key: MD5 of strKey), Base64; the
  // empty text on any failure. Decrypt is the inverse.
  static std::string Encrypt(const std::string& strToEncrypt, const std::string& strKey);
  static std::string Decrypt(const std::string& strEncrypted, const std::string& strKey);

 private:
  void LoadBytesCacheOrDownload(const std::string& path, bool asText,
                                const std::function<void(const Bytes&, const std::string&)>& deliver,
                                Failed onError);
  template <class T>
  static std::function<void(const Bytes&, const std::string&)> Deliver(Completed<T> onCompleted);
};

template <class T>
std::function<void(const XLoader::Bytes&, const std::string&)> XLoader::Deliver(Completed<T> onCompleted) {
  static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, Bytes>, "XLoader loads text or bytes");
  if (!onCompleted) return nullptr;
  return [onCompleted = std::move(onCompleted)](const Bytes& bytes, const std::string& source) {
    if constexpr (std::is_same_v<T, std::string>)
      onCompleted(std::string(bytes.begin(), bytes.end()), source);
    else
      onCompleted(bytes, source);
  };
}

template <class T>
void XLoader::Load(const std::string& path, Completed<T> onCompleted, Failed onError) {
  if (XLoader* loader = Instance.Get()) {
    loader->LoadCacheOrDowload<T>(path, std::move(onCompleted), std::move(onError));
  } else if (onError) {
    onError("Instance is null!");
  }
}

template <class T>
void XLoader::LoadCacheOrDowload(const std::string& path, Completed<T> onCompleted, Failed onError) {
  LoadBytesCacheOrDownload(path, std::is_same_v<T, std::string>, Deliver<T>(std::move(onCompleted)),
                           std::move(onError));
}

}  // namespace game
