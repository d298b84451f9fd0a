/*
 * Searches the tabs in list order; the result points into `tabs`, so changing that list can
 * invalidate it.
 */
#include "data/config/TabConfig.h"

namespace game {

const TabConfig::TabInfo* TabConfig::GetTabInfo(std::string_view name) const {
  for (const auto& tab : tabs)
    if (tab.name == name) return &tab;
  return nullptr;
}

}  // namespace game
