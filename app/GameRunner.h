#pragma once
// The game as a player runs it: the session services (SessionStartup) started on the first scene,
// the game's scenes and screens, `--input` scripts played from the first frame. With `--play SONG_ID` the
// catalogue song with that id is started in place of the first screen; the start tile is pressed 0.5 s after
// the song's files are in, a miss ends the run 1 s later (without waiting at the continue screen)
// and that run is credited once, the way the result screen would; a run that reaches the result
// screen ends there, credited by the screen. With `--exit-at-home` the run ends on the first frame
// the home song list can be used (start-up done, no fade, no popup). With `--instrument ID` that
// instrument's pack is loaded and selected before the first screen or song. With `--open NAME[:ID]`
// that screen is shown in place of home, with ID as its data. The player's own songs ("My songs") are
// loaded at start; FILE.mid arguments are imported and the first one played once start-up is done;
// a file dropped on the window (or by the --input script) is imported.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppEvents.h"
#include "app/CommandLine.h"
#include "app/ImportTimes.h"
#include "app/InstrumentRun.h"
#include "app/TapLog.h"
#include "app/VideoChild.h"
#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/Replays.h"
#include "platform/core/Event.h"
#include "platform/input/InputScript.h"

namespace game {
class GameServices;
class MySongLibrary;
struct MySongResult;
}  // namespace game

namespace app {

class GameRunner {
 public:
  static constexpr double kStartTapDelay = 0.5;  // seconds from the run's start to the start tile's press
  static constexpr double kEndAfterMiss = 1.0;   // seconds from a miss to the end of the run

  explicit GameRunner(const Options& options);
  ~GameRunner();

  // Builds the services and registers the scenes (the start-up manager then runs the start-up
  // sequence); false with a message on stderr when the --input script cannot be read.
  bool Start();
  // --replay: the run --play starts is this replay's, played back (given before Start).
  void PlayReplay(game::ReplayFile replay) { replay_ = std::move(replay); }
  // --play: true once the run is over and credited; the host stops stepping.
  bool Ended() const { return ended_; }
  // Why the run could not go on (--play: a song id the catalogue does not hold; --instrument: an
  // unknown id or a pack that did not load), or the empty text; and the exit status it asks for.
  const std::string& Failure() const { return failure_; }
  int FailureStatus() const { return failureStatus_; }
  // "startup": what the start-up sequence did, "notifications": the reminders scheduled at the end
  // (the run ends by going to the background); with --play also the session record and the
  // player record after the run.
  void WriteReport() const;

 private:
  static bool HomeIsInteractive();
  void WriteStartupReport() const;
  void WriteNotificationsReport() const;
  void PlayChosenSong();
  // --instrument, once start-up is done: selects it as a bought row of the instruments screen does,
  // then goes on to `next` (the usual first screen when empty).
  void SelectInstrument(const std::function<void()>& next);
  void Fail(const std::string& failure, int status);
  void OpenChosenScreen();  // --open
  // A --play or --open choice that names nothing: the run ends at once with `failure`.
  void RefuseChoice(const std::string& failure, const char* reason);
  void BeginFrame();
  void End(const std::string& reason);
  void Credit(const std::string& reason);
  void SignInOnce();  // --sign-in, once the player record is loaded
  void StartMySongs();
  // FILE.mid arguments: the first song imported is played once start-up has reached its first screen.
  void OpenImported(const game::MySongResult& result);
  void OpenFirstImported();

  const Options& options_;
  game::GameServices* services_ = nullptr;
  engine::Subscription frameHook_, missed_, sceneChange_, scriptHook_, homeHook_;
  engine::Subscription signInHook_, rowsHook_, calibrationOffer_, developerKey_, dropped_;
  engine::Subscription dropFlush_;
  std::vector<std::string> droppedThisFrame_;
  std::unique_ptr<game::MySongLibrary> mySongs_;
  std::optional<int> importedToOpen_;  // FILE.mid: the song to play
  std::size_t importsPending_ = 0;     // FILE.mid: files whose import has not ended
  bool importedOpened_ = false;
  bool firstScreenReached_ = false;
  InstrumentRun instrumentRun_;  // the instruments screen's rows, for the report
  bool signInSent_ = false;
  TapLog tapLog_;  // --play: the run's taps and misses
  ImportTimes importTimes_;
  std::optional<game::Replays> replays_;
  VideoChild videoChild_{options_};         // "Save video"
  std::optional<game::ReplayFile> replay_;  // --replay
  std::optional<long long> homeFrame_;
  std::optional<long long> homeListSince_;
  std::optional<engine::InputScript> script_;  // --input
  std::optional<AppEvents> appEvents_;         // its pause and push events
  std::optional<double> runStartedAt_;
  std::optional<double> endAt_;
  bool startPressed_ = false;
  bool ended_ = false;
  std::string endReason_;
  std::string failure_;
  int failureStatus_ = 2;
};

}  // namespace app
