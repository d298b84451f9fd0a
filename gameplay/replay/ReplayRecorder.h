#pragma once
// Keeps every run of the play scene as a replay: the generator's state as the scene loads, the
// input the game sees from the moment the start tile shows, and the run's settings; Finish writes
// it to <data>/replays/<song id>-<time>.json (headless runs, which must give one file per command
// whatever the clock says: <song id>-<n>.json, the first free n).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayRun.h"

namespace game {

class ReplayRecorder {
 public:
  // skipRun: whether the run now starting is no run of the player's (a replay playing back).
  ReplayRecorder(bool numberedNames, std::function<bool()> skipRun)
      : numberedNames_(numberedNames), skipRun_(std::move(skipRun)) {}
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void Start();
  // The run has finished (the result screen opens, or a headless run ends after a miss): writes its
  // replay and keeps it as the last one. A run that never showed its start tile leaves none.
  void Finish();
  // The last finished run's replay and where it was written (empty when it could not be).
  const std::optional<ReplayFile>& last() const { return last_; }
  const std::string& lastPath() const { return lastPath_; }

 private:
  void OnSceneLoaded(bool playScene);
  void OnInput(const engine::InputScriptEvent& e);
  std::string FreePath(int songId) const;

  const bool numberedNames_;
  const std::function<bool()> skipRun_;
  ReplayRun run_;
  engine::Subscription sceneChange_;
  bool taking_ = false;  // a run of the player's is on
  ReplayFile take_;
  std::optional<ReplayFile> last_;
  std::string lastPath_;
};

}  // namespace game
