#pragma once
// Puts the menu layer and the home screen in place: registers the menu's layout, the "Songlist"
// screen and the song-list popup, creates the popup controller (with its root, above every screen)
// and loads the menu.
namespace game {

class MenuScreens {
 public:
  static constexpr int kPopupOrder = 300;

  static void Install();
};

}  // namespace game
