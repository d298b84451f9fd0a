#pragma once
// The start-up sequence of the game's session: one object, kept across scene loads, holds every
// service of the app run (the main-thread queue, the data-table loader, the song-file downloader, the
// player record, the screen changes, the ad manager, the sound effects with the menu tune, and
// GameServices with the catalogue's addresses and genre pictures); GameServices.Init then reads the
// catalogue and the player record and opens the tutorial song or the home screen.

namespace game {

class GameServices;

class SessionStartup {
 public:
  // Builds the services object; none of its services relies on the order the others were added in.
  static GameServices* BuildServices();
};

}  // namespace game
