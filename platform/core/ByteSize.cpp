/*
 * Turns a byte count into short text in the largest binary unit it reaches, testing from GiB down
 * so that a smaller unit cannot claim a large count first.
 */
#include "platform/core/ByteSize.h"

#include <fmt/format.h>

namespace engine {

std::string FormatByteSize(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024;
  constexpr std::uint64_t kMiB = kKiB * 1024;
  constexpr std::uint64_t kGiB = kMiB * 1024;
  // Whole units where the count is one (limits are), else one decimal.
  const auto in = [bytes](std::uint64_t unit, const char* name) {
    // 1536 is not a multiple of 1024 and gives "1.5 KiB"; 2048 gives "2 KiB".
    return bytes % unit == 0
               ? fmt::format("{} {}", bytes / unit, name)
               : fmt::format("{:.1f} {}", static_cast<double>(bytes) / static_cast<double>(unit), name);
  };
  if (bytes >= kGiB) return in(kGiB, "GiB");
  if (bytes >= kMiB) return in(kMiB, "MiB");
  if (bytes >= kKiB) return in(kKiB, "KiB");
  return fmt::format("{} {}", bytes, bytes == 1 ? "byte" : "bytes");
}

}  // namespace engine
