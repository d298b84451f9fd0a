// Any address through the query reader and the storage names: the id always stays one file name
// under storages/<prefix>/ (no separator, never "." or ".."), and the reader never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/loader/StorageNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view uri(reinterpret_cast<const char*>(data), size);
  (void)game::StorageNames::DecodeQueryParameters(uri);
  const std::string id =
      game::StorageNames::PrefixStorage("default", game::StorageNames::GetStorageData(uri));
  const std::string_view prefix = "storages/default/";
  if (id.compare(0, prefix.size(), prefix) != 0) __builtin_trap();
  const std::string_view name = std::string_view(id).substr(prefix.size());
  if (name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") __builtin_trap();
  if (game::StorageNames::PercentDecode(game::StorageNames::PercentEncode(uri)) != uri) __builtin_trap();
  return 0;
}
