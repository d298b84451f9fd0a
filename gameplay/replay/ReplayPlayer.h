#pragma once
// Plays a replay into the next run of the play scene: as the scene loads it gives the random
// generator the replay's state and the replay's autoplay, checks the note file against the
// replay's digest, and from the start tile's showing hands the input system each event in the
// frame whose song time reaches it (positions scaled to this surface). Stops when the scene goes.
#include <functional>
#include <optional>
#include <string>

#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayRun.h"
#include "gameplay/replay/ReplaySession.h"

namespace game {

class ReplayPlayer {
 public:
  // Why `replay` cannot play in this game (another version), or the empty text.
  static std::string Mismatch(const ReplayFile& replay);

  // Plays `replay` into the next play scene, the session's rules answered as the run met them
  // (ReplaySession; charges: it pays for continues as the run did). onFail hears why it stopped
  // early (the note file differs, or the run went on well past the replay's end); the run is then
  // left to itself.
  void Play(const ReplayFile& replay, bool charges, std::function<void(const std::string&)> onFail);
  bool Playing() const { return replay_.has_value(); }

 private:
  void OnSceneLoaded(bool playScene);
  void OnFrame();
  void Fail(const std::string& why);
  void End();

  ReplayRun run_;
  std::optional<ReplayFile> replay_;
  std::optional<engine::InputScript> script_;
  std::optional<ReplaySession> session_;
  PlaySessionServices* realSession_ = nullptr;
  std::function<void(const std::string&)> onFail_;
  bool loaded_ = false;   // the replay's scene has loaded
  bool checked_ = false;  // its note file matched
};

}  // namespace game
