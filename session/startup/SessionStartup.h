#pragma once
// The first scene of the game's session: every long-lived service on an object of its own, kept
// across scene loads (the main-thread queue, the data-table loader, the song-file downloader, the
// player record, the screen changes, the remote configuration, the location and localisation,
// the reminders and push messages, the ad manager, the sound effects
// with the menu tune, GameServices with the catalogue's addresses and genre pictures) and the
// start-up manager, which opens the loading splash and then runs the start-up sequence. No service
// relies on the order the others were created in.

namespace game {

class GameServices;

class SessionStartup {
 public:
  // Builds the first scene's services and registers the loading splash.
  static GameServices* BuildServices();
};

}  // namespace game
