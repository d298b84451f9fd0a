#pragma once
// `--play-file FILE`: plays a note file outside the catalogue, the way the loading flow would, with a
// session record of its own (a song record made for the file, Normal mode, placement "file"). Without
// `--input` the start tile is pressed and released at 0.5 s; with a script, the script plays. The
// run ends when the session services are asked to finish it (the first-ever game after one lap) or,
// since there is no continue screen in this run, 1 s after a miss. Its report section lists the
// session record, the state, the laps and every accepted tap and miss. With `--instrument ID` the
// run starts once that instrument's pack is in (the start tile 0.5 s after that).
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/TapLog.h"
#include "data/records/SessionGameData.h"
#include "platform/core/Event.h"
#include "platform/input/InputScript.h"
#include "session/services/PlaySessionServices.h"

namespace game {
class GamePlayCtrl;
class TileData;
}  // namespace game

namespace app {

class PlayFileRunner : public game::PlaySessionServices {
 public:
  static constexpr double kStartTapTime =
      0.5;  // seconds from the run's start to the start tile's tap, without a script
  static constexpr double kEndAfterMiss = 1.0;  // seconds from a miss to the end of the run

  explicit PlayFileRunner(const Options& options) : options_(options) {}
  ~PlayFileRunner() override;

  // Builds the play scene, loads the file and starts the run: 0, else the exit status with a
  // message on stderr (2: a file named on the command line cannot be read; 1: it cannot be played).
  int Start();
  // True once the run is over; the host stops stepping.
  bool Ended() const { return ended_; }
  // Why the run stopped short after Start returned (the instrument's pack did not load, the file
  // cannot be played), or the empty text; the exit status is then 1.
  const std::string& Failure() const { return failure_; }
  // Adds the run's section to the report.
  void WriteReport() const;

  game::SessionGameData* Session() override { return &session_; }
  bool IsFirstTime() const override;
  bool CanUseFreeRevive() const override { return false; }  // a file run has no player record to revive from
  void FinishGame() override;
  // A file run has no player record to pay from, no built-in song files and no home screen.
  void MinusDiamond(int) override {}
  void MinusFreeRevive(int) override {}
  const game::TextAsset* TryGetEmbedData(const std::string&) override { return nullptr; }
  void GoHome() override { FinishGame(); }
  // The file is played once per run: a restart ends it (the report says so).
  void RestartGame() override { End("restarted"); }

 private:
  // Loads the file into the play scene and starts the run; false with failure_ set.
  bool BeginRun();
  // Starts loading the --instrument pack, which then begins the run; false with failure_ set.
  bool LoadInstrument();
  void BeginFrame();
  void OnMissed();
  void End(const std::string& reason);

  const Options& options_;
  game::SessionGameData session_;
  game::GamePlayCtrl* ctrl_ = nullptr;
  std::optional<engine::InputScript> script_;
  engine::Subscription frameHook_, missed_;
  TapLog tapLog_;
  std::vector<std::uint8_t> bytes_;
  std::string ext_;
  std::optional<double> runStartedAt_;
  std::optional<double> endAt_;
  std::string failure_;
  std::string endReason_;
  bool startTapped_ = false;
  bool ended_ = false;
};

}  // namespace app
