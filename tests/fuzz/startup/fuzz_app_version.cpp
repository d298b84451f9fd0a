// Any pair of version texts through the parser and the version switch: the comparison stays a
// strict order (never both a < b and b < a), and the switch answers without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/config/AppVersion.h"
#include "data/config/BoolConfigByVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t split = text.find('\n');
  const std::string app = text.substr(0, split);
  const std::string config = split == std::string::npos ? "" : text.substr(split + 1);
  const auto a = game::AppVersion::Parse(app);
  const auto b = game::AppVersion::Parse(config);
  if (a && b && *a < *b && *b < *a) std::abort();
  game::BoolConfigByVersion versioned{true, {{false, config}, {true, app}}};
  (void)versioned.GetValueByVersion(app);
  return 0;
}
