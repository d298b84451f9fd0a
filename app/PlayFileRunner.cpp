/*
 * Runs one note file from start to report, acting as the play scene's session services. Start
 * reads the inputs, fills the session, loads the scene and then calls BeginRun, either at once or
 * from the callback of the instrument's sample pack. From then on a frame hook pumps the script or
 * presses the start tile, and ends the run a set time after a miss. End only records the reason
 * and raises a flag; the host has to poll Ended and then read Failure.
 */
#include "app/PlayFileRunner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/FileRunSamples.h"
#include "app/InstrumentRun.h"
#include "app/StartTilePress.h"
#include "data/config/DevSwitches.h"
#include "data/config/RemoteConfig.h"
#include "data/storage/EncryptHelper.h"
#include "data/storage/MainThread.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/Settings.h"
#include "screens/instruments/InstrumentChoice.h"
#include "session/config/RemoteConfigService.h"

namespace app {
namespace {

constexpr const char* kFirstTimeKey = "first_time_tutorial";

}  // namespace

// Clears the global only while it still points here, so services installed later by someone else
// stay in place.
PlayFileRunner::~PlayFileRunner() {
  if (game::PlaySessionServices::current == this) game::PlaySessionServices::current = nullptr;
}

// The script and the note file are read before the session or the scene is touched, so status 2
// leaves neither behind. Status 1 comes later, when the play scene is already loaded.
int PlayFileRunner::Start() {
  const Options& o = options_;
  if (!o.inputScript.empty()) {
    std::string error;
    script_ = engine::InputScript::Load(o.inputScript, &error);
    if (!script_) {
      std::fprintf(stderr, "lanesong: --input: %s\n", error.c_str());
      return 2;
    }
  }
  const engine::FileReadResult read = engine::DiskFile::Read(o.playFile, engine::file_limits::kNoteFile);
  if (!read.bytes) {
    std::fprintf(stderr, "lanesong: --play-file: %s\n", read.error.c_str());
    return 2;
  }
  bytes_.assign(read.bytes->begin(), read.bytes->end());

  const std::filesystem::path path(o.playFile);
  auto song = std::make_shared<game::SongDataModel>();
  song->songName = path.stem().string();
  song->urlMidiFile = o.playFile;
  song->urlSongFile = o.backingTrack;
  if (o.tickPerTile) song->tickPerTile = *o.tickPerTile;
  if (!o.partDurations.empty() || !o.partSpeeds.empty()) song->SetPart(o.partDurations, o.partSpeeds);
  session_.Clear();
  session_.song = song;
  session_.gameMode = game::GameMode::Normal;
  session_.placement = "file";
  session_.practice = o.practice;
  // Set before the scene loads, so code that runs during the load already finds this session.
  game::PlaySessionServices::current = this;

  game::DevSwitches::SetForRun(game::DevSwitch::AutoPlay, o.autoplay);
  engine::SceneManager::RegisterScene(game::PlayScene::kSceneName,
                                      [](engine::Scene&) { game::PlayScene::Build(); });
  engine::SceneManager::LoadSceneImmediate(game::PlayScene::kSceneName);
  // Relies on the immediate load: the scene's controller must exist by this line.
  ctrl_ = game::GamePlayCtrl::instance;
  // Scripted input is pumped before the input system dispatches, so a script event is seen in the
  // frame its time is reached.
  frameHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { BeginFrame(); });
  tapLog_.Start();
  missed_ = game::GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] { OnMissed(); });

  ext_ = path.extension().string();
  if (ext_ == ".inc") {
    try {
      // Replaces the bytes in place, while ext_ keeps ".inc" and is handed on with them in
      // BeginRun.
      bytes_ = game::EncryptHelper::Decrypt(bytes_);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lanesong: %s cannot be decrypted: %s\n", o.playFile.c_str(), e.what());
      return 1;
    }
  }
  // With an instrument, true may only mean that its pack has begun to load; a later failure shows
  // through Ended and Failure instead of this status.
  const bool begun = o.instrument.empty() ? BeginRun() : LoadInstrument();
  if (!begun) std::fprintf(stderr, "lanesong: %s\n", failure_.c_str());
  return begun ? 0 : 1;
}

bool PlayFileRunner::BeginRun() {
  const Options& o = options_;
  // The notes take their clips as the file is read: the instrument must be in by now.
  if (!ctrl_->OnInitMidiFile(bytes_, session_.song->tickPerTile, o.backingTrack.empty(), ext_)) {
    failure_ = o.playFile + " cannot be played: " + ctrl_->builder.LastError();
    return false;
  }
  ctrl_->OnGamePlayStart();
  // Set only on success and after the start call. While it is empty, BeginFrame does not press the
  // start tile, however long a pack takes to load.
  runStartedAt_ = engine::Time::time;
  return true;
}

bool PlayFileRunner::LoadInstrument() {
  const std::string& id = options_.instrument;
  // A file run has no configuration service: the instruments the game ships with.
  const std::optional<game::RemoteConfig> shipped = game::RemoteConfigService::LoadResources();
  const std::optional<game::InstrumentInfo> info = InstrumentRun::Find(
      (shipped ? *shipped : *game::CurrentRemoteConfig()).instrumentConfig.InstrumentInfos, id);
  if (!info) {
    failure_ = "--instrument: no instrument with id \"" + id + "\"";
    return false;
  }
  const std::string source = InstrumentRun::SourceOf(id);
  // The piano has no pack to wait for: it is reported with an empty clip list and the run begins
  // within Start.
  if (id == game::InstrumentChoice::kPiano) {
    InstrumentRun::Report(id, source, {});
    return BeginRun();
  }
  engine::GameObject* holder = engine::GameObject::Create("Instrument");
  holder->AddComponent<game::MainThread>();  // the pack's answer comes through it
  auto* samples = holder->AddComponent<FileRunSamples>();
  // The callback holds its own copies of id and source, because it may run after this function has
  // returned and the local source is gone.
  samples->packs.GetSample(*samples, game::InstrumentChoice::PianoKeys(), id, info->urlSoundFont,
                           [this, samples, id, source](std::optional<game::SamplePacks::Clips> clips) {
                             if (!clips) {
                               failure_ = "--instrument: the sample pack of \"" + id + "\" did not load";
                               End("instrument not loaded");
                               return;
                             }
                             // The clips go into the component before BeginRun, since reading the
                             // note file is what hands them to the notes.
                             samples->clips = std::move(*clips);
                             InstrumentRun::Report(id, source, samples->clips);
                             if (!BeginRun()) End("cannot be played");
                           });
  return true;
}

// A missing key reads as 0 and so counts as the first game. A run with "--set
// first_time_tutorial=1" stores the integer 1 and does not.
bool PlayFileRunner::IsFirstTime() const {
  return engine::Settings::GetInt(kFirstTimeKey, 0) <= 0;
}

void PlayFileRunner::FinishGame() {
  End("finished");
}

// The first reason wins: if the game finishes within the second after a miss, "finished" stays and
// the timeout that follows changes nothing.
void PlayFileRunner::End(const std::string& reason) {
  if (ended_) return;
  ended_ = true;
  endReason_ = reason;
}

// The small tolerance keeps rounding in the summed frame times from delaying an event by a frame.
// A run begun at 2.0 s gets its tap in the first frame at 2.5 s or later. The flag is set before
// the tile is looked up, so there is one attempt even if no tile is found.
void PlayFileRunner::BeginFrame() {
  const double now = engine::Time::time;
  if (script_) {
    script_->Pump(now);
  } else if (!startTapped_ && runStartedAt_ && now >= *runStartedAt_ + kStartTapTime - 1e-9) {
    startTapped_ = true;
    if (game::TileData* start = ctrl_->tilePool->GetTileStart()) PressStartTile(*ctrl_, *start);
  }
  if (endAt_ && now >= *endAt_ - 1e-9)
    End("missed: no continue screen in a file run, ended 1 s after the miss");
}

// Later misses do not push the end back: misses at 10.0 and 10.4 s still end the run at 11.0 s.
void PlayFileRunner::OnMissed() {
  if (!endAt_) endAt_ = engine::Time::time + kEndAfterMiss;
}

void PlayFileRunner::WriteReport() const {
  auto& report = engine::RunReport::Root();
  report["session"] = session_.ToJson();
  if (ctrl_) {
    report["gameState"] = game::ToString(ctrl_->gameState);
    report["speedAddToLoop"] = ctrl_->speedAddToLoop;
    report["laps"] = ctrl_->LapCount();
    report["groups"] = ctrl_->GroupCount();
  }
  // If End was never called, the host stopped the run from outside, which is reported as the time
  // limit.
  report["endReason"] = ended_ ? endReason_ : "time limit";
  tapLog_.WriteReport();
}

}  // namespace app
