#include "app/PlayFileRunner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/StartTilePress.h"
#include "data/storage/EncryptHelper.h"
#include "gameplay/DevSwitches.h"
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

namespace app {
namespace {

constexpr const char* kFirstTimeKey = "first_time_tutorial";

}  // namespace

PlayFileRunner::~PlayFileRunner() {
  if (game::PlaySessionServices::current == this) game::PlaySessionServices::current = nullptr;
}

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
  auto bytes = std::make_optional<std::vector<std::uint8_t>>(read.bytes->begin(), read.bytes->end());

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
  game::PlaySessionServices::current = this;

  game::DevSwitches::autoPlay = o.autoplay;
  engine::SceneManager::RegisterScene(game::PlayScene::kSceneName,
                                      [](engine::Scene&) { game::PlayScene::Build(); });
  engine::SceneManager::LoadSceneImmediate(game::PlayScene::kSceneName);
  ctrl_ = game::GamePlayCtrl::instance;
  // Scripted input is pumped before the input system dispatches, so a script event is seen in the
  // frame its time is reached.
  frameHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { BeginFrame(); });
  tapLog_.Start();
  missed_ = game::GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] { OnMissed(); });

  const std::string ext = path.extension().string();
  if (ext == ".inc") {
    try {
      *bytes = game::EncryptHelper::Decrypt(*bytes);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lanesong: %s cannot be decrypted: %s\n", o.playFile.c_str(), e.what());
      return 1;
    }
  }
  if (!ctrl_->OnInitMidiFile(*bytes, song->tickPerTile, o.backingTrack.empty(), ext)) {
    std::fprintf(stderr, "lanesong: %s cannot be played: %s\n", o.playFile.c_str(),
                 ctrl_->builder.LastError().c_str());
    return 1;
  }
  ctrl_->OnGamePlayStart();
  return 0;
}

bool PlayFileRunner::IsFirstTime() const {
  return engine::Settings::GetInt(kFirstTimeKey, 0) <= 0;
}

void PlayFileRunner::FinishGame() {
  End("finished");
}

void PlayFileRunner::End(const std::string& reason) {
  if (ended_) return;
  ended_ = true;
  endReason_ = reason;
}

void PlayFileRunner::BeginFrame() {
  const double now = engine::Time::time;
  if (script_) {
    script_->Pump(now);
  } else if (!startTapped_ && now >= kStartTapTime - 1e-9) {
    startTapped_ = true;
    if (game::TileData* start = ctrl_->tilePool->GetTileStart()) PressStartTile(*ctrl_, *start);
  }
  if (endAt_ && now >= *endAt_ - 1e-9)
    End("missed: no continue screen in a file run, ended 1 s after the miss");
}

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
  report["endReason"] = ended_ ? endReason_ : "time limit";
  tapLog_.WriteReport();
}

}  // namespace app
