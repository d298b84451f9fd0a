#pragma once
// One instrument offered on the instruments screen: its id (kept in the player record), its shown
// name, the address of its sample pack and its price in diamonds.
#include <string>

namespace game {

struct InstrumentInfo {
  std::string id;
  std::string name;
  std::string urlSoundFont;
  int price = 0;
};

}  // namespace game
