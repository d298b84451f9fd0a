#pragma once
// The instruments offered on the instruments screen: each with its id (kept in the player record),
// its shown name, the address of its sample pack and its price in diamonds.
#include <string>
#include <vector>

namespace game {

struct InstrumentInfo {
  std::string id;
  std::string name;
  std::string urlSoundFont;
  int price = 0;
};

struct InstrumentConfig {
  std::vector<InstrumentInfo> InstrumentInfos;
};

}  // namespace game
