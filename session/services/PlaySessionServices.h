#pragma once
// What the play scene asks of the session services: the session record of the run, the first-game
// rule, free revives, paying for a continue, the built-in copies of song files, and leaving or restarting the
// run. GameServices provides it in the full game; a headless --play-file run provides its own. The play scene
// reaches the session only through this interface. `current` is null when no session services exist, and
// every rule that applies "when there is a session" is then skipped.
#include <string>

namespace game {

class SessionGameData;
struct TextAsset;

class PlaySessionServices {
 public:
  virtual ~PlaySessionServices() = default;
  // The running session's record, or null when no run was started through the services.
  virtual SessionGameData* Session() = 0;
  // The player's first-ever game: the settings-store integer "first_time_tutorial" is 0 or less.
  virtual bool IsFirstTime() const = 0;
  // The player has a free revive left and has started more than one song.
  virtual bool CanUseFreeRevive() const = 0;
  // Takes a paid continue's diamonds, or one free revive, from the player record.
  virtual void MinusDiamond(int _diamondMinus) = 0;
  virtual void MinusFreeRevive(int freeRevive) = 0;
  // The built-in file of exactly that name, or null when there is none.
  virtual const TextAsset* TryGetEmbedData(const std::string& fileName) = 0;
  // Ends the run and leaves the play scene: to the result screen, or home when the run is given up.
  virtual void FinishGame() = 0;
  virtual void GoHome() = 0;
  // Plays the same song again from its start, as a new run.
  virtual void RestartGame() = 0;

  static inline PlaySessionServices* current = nullptr;
};

}  // namespace game
