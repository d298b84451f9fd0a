#pragma once
// One run of the play scene as a replay sees it, from the scene's load to the next scene: the
// digest of the note file it plays, and song time, counted from the frame the start tile shows
// (the player taps it when ready, so whatever came before is loading, not play).
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Event.h"

namespace game {

class TileData;

// The run's start tile while it shows, or null.
TileData* ShownStartTile();

class ReplayRun {
 public:
  // Listens from now on. onSceneLoaded runs as each scene is loaded (true for the play scene,
  // before anything in it draws a random number for play); onFrame at the start of every frame
  // of the play scene.
  void Listen(std::function<void(bool playScene)> onSceneLoaded, std::function<void()> onFrame);
  void Stop();

  bool InScene() const { return inScene_; }
  // Seconds since the start tile showed, in whole milliseconds (the precision a replay keeps, so
  // a run and its replay compare the same numbers); none before it showed.
  std::optional<double> SongTime() const;
  const std::string& noteHash() const { return noteHash_; }

 private:
  void OnFrame();

  std::function<void(bool)> onSceneLoaded_;
  std::function<void()> onFrame_;
  engine::Subscription loaded_, noteFile_, frame_;
  bool inScene_ = false;
  std::optional<double> startedAt_;
  std::string noteHash_;
};

}  // namespace game
