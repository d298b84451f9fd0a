#pragma once
// Unpacks a sample pack held in memory into a folder. Entries that could land outside the folder
// (absolute names, "..", links, devices) are never written; limits count the bytes actually
// inflated, not the sizes the archive claims, so a small zip cannot fill the disk.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace game {

struct UnpackLimits {
  std::uint64_t maxEntries = 512;
  std::uint64_t maxEntryBytes = 4ull << 20;
  std::uint64_t maxTotalBytes = 64ull << 20;
};

class zipit {
 public:
  // Yes when every entry was read and each safe file written; no (with an error log) on a damaged
  // zip, a wrong password, a limit passed or a failed write. Files written before a failure stay:
  // callers unpack into a staging folder of their own.
  static bool ExtractZipFileAndSave(std::span<const std::uint8_t> data,
                                    const std::optional<std::string>& password, const std::string& outFolder,
                                    const UnpackLimits& limits = {});

  // An entry name that stays inside the folder it is unpacked into: relative, no "." or ".."
  // segment (with "/" or "\" as separators), no drive letter, no NUL.
  static bool IsSafeEntryName(std::string_view name);
};

}  // namespace game
