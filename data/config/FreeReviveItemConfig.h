#pragma once
// Where the song lists offer a free revive for watching an ad: the first item whose location is a
// list's location puts the offer at that index of the list.
#include <string>
#include <vector>

namespace game {

struct FreeReviveItemConfig {
  struct FreeReviveItem {
    std::string location;
    int index = 0;
  };
  // A new configuration already holds the one built-in item.
  std::vector<FreeReviveItem> listFreeReviveItem{{"vocal", 4}};
};

}  // namespace game
