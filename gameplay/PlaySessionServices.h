#pragma once
// What the play scene asks of the session services: the session record of the run, the first-game
// rule, free revives and finishing the run. GameServices provides it in the full game; a headless
// --play-file run provides its own. `current` is null when no session services exist, and every
// rule that applies "when there is a session" is then skipped.

namespace game {

struct SessionGameData;

class PlaySessionServices {
 public:
  virtual ~PlaySessionServices() = default;
  // The running session's record, or null when no run was started through the services.
  virtual SessionGameData* Session() = 0;
  // The player's first-ever game: the settings-store integer "first_time_tutorial" is 0 or less.
  virtual bool IsFirstTime() const = 0;
  // The player has a free revive left and has started more than one song.
  virtual bool CanUseFreeRevive() const = 0;
  // Ends the run and leaves the play scene.
  virtual void FinishGame() = 0;

  static inline PlaySessionServices* current = nullptr;
};

}  // namespace game
