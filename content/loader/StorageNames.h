#pragma once
// Where a versioned load keeps its copies: the address's file name and its "v" query value make a
// storage name ("f.json?v=3" → "f.json_v3"), and that, cleaned for the file system, a storage id
// under "storages/<prefix>/".
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace game {

class StorageNames {
 public:
  static constexpr std::string_view kStorageParent = "storages";

  // "%41" → "A"; a "%" without two hex digits after it stays as it is.
  static std::string PercentDecode(std::string_view text);
  // A query value: every byte but ASCII letters, digits and "-._~" as %XX ("a b&c" → "a%20b%26c").
  static std::string PercentEncode(std::string_view text);

  // The query of an address, split at "&" and ";"; a repeated key's values joined with ",".
  static std::map<std::string, std::string> DecodeQueryParameters(std::string_view uri);
  // The last segment of the address's path, percent-decoded.
  static std::string FileNameOf(std::string_view uri);
  // The query value "v" as a 32-bit integer with an optional sign, else 0.
  static std::int32_t VersionOf(std::string_view uri);
  // "<name without '/'>_v<version>", or "<specialFileName>_v<version>" when that is given.
  static std::string GetStorageData(std::string_view uri, std::string_view specialFileName = {});
  // The last segment of a storage name with every character but ASCII letters, digits, "_", ".", "-"
  // and white space removed. When that drops anything, "-" and the first 8 hex digits of the
  // segment's SHA-256 follow, so names that differ only in dropped letters ("Tình", "Tính") differ.
  static std::string NormalizeFileName(std::string_view storageName);
  // "storages/<prefix>/<normalized name>".
  static std::string PrefixStorage(std::string_view prefix, std::string_view storageName);
};

}  // namespace game
