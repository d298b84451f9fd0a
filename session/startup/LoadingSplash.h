#pragma once
// The loading scene: the game's name on the menu's night blue, shown while start-up waits for the
// configuration and the menu.
namespace game {

class LoadingSplash {
 public:
  static constexpr const char* kName = "Loading";
  // Registers the scene under kName.
  static void Register();
};

}  // namespace game
