#pragma once
// The home tabs whose song lists are fixed by configuration: each tab lists exactly its song ids, in
// order.
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct TabConfig {
  struct TabInfo {
    std::string name;
    std::vector<int> songIds;
  };
  std::vector<TabInfo> tabs;

  // The first tab named exactly `name`, or null.
  const TabInfo* GetTabInfo(std::string_view name) const;
};

}  // namespace game
