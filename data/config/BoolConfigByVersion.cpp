/*
 * Picks a flag by app version: the last entry not newer than the app wins, else the default.
 */
#include "data/config/BoolConfigByVersion.h"

#include "data/config/AppVersion.h"

namespace game {

bool BoolConfigByVersion::GetValueByVersion(std::string_view version) const {
  if (configs.empty()) return defaultValue;
  const std::optional<AppVersion> app = AppVersion::Parse(version);
  if (!app) return defaultValue;
  bool result = defaultValue;
  for (const Config& config : configs) {
    const std::optional<AppVersion> at = AppVersion::Parse(config.version);
    if (!at) continue;
    // Entries must be in ascending order. With 1.2 true and 1.5 false, app 1.4 stops at 1.5 and
    // gets true.
    if (*app < *at) break;
    result = config.value;
  }
  return result;
}

}  // namespace game
