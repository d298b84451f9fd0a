#pragma once
// The game's replays for as long as it runs: the recorder that keeps every run and the player
// that plays one back. Made by whoever runs the game; `current` reaches it from the result screen
// ("Watch replay" plays the run just finished).
#include <functional>
#include <string>

#include "gameplay/replay/ReplayPlayer.h"
#include "gameplay/replay/ReplayRecorder.h"

namespace game {

class Replays {
 public:
  // The placement of a run that plays a replay: it is watched, not credited.
  static constexpr const char* kWatchPlacement = "watch_replay";
  static inline Replays* current = nullptr;

  explicit Replays(bool numberedNames);
  ~Replays();
  Replays(const Replays&) = delete;
  Replays& operator=(const Replays&) = delete;

  // Renders a replay file into a video without holding up the game (the program sets it: a child
  // run); `done` comes on the main thread with the video's path, or false and why not.
  using VideoDone = std::function<void(bool saved, const std::string& pathOrError)>;
  std::function<void(const std::string& replayPath, VideoDone done)> videoMaker;

  ReplayRecorder& recorder() { return recorder_; }
  // Plays `replay` into the next play scene, keeping none of it as a new replay; charges: it pays
  // for continues as the run did (a run played again, not watched).
  void Play(const ReplayFile& replay, bool charges, std::function<void(const std::string&)> onFail);
  bool Playing() const { return player_.Playing(); }

 private:
  ReplayPlayer player_;  // before the recorder, which asks it
  ReplayRecorder recorder_;
};

}  // namespace game
