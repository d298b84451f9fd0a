#include "app/GameRunner.h"

#include "app/GameScenes.h"
#include "app/StartTilePress.h"
#include "gameplay/DevSwitches.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "player/UserDataHelper.h"
#include "session/services/GameServices.h"
#include "session/startup/SessionStartup.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace app {

bool GameRunner::Start() {
  services_ = game::SessionStartup::BuildServices();
  RegisterGameScenes();
  if (!options_.inputScript.empty()) {
    std::string error;
    script_ = engine::InputScript::Load(options_.inputScript, &error);
    if (!script_) {
      std::fprintf(stderr, "lanesong: %s\n", error.c_str());
      return false;
    }
    // Pumped before the input system dispatches, so an event is seen in the frame its time is reached.
    scriptHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame,
                                          [this] { script_->Pump(engine::Time::time); });
  }
  game::DevSwitches::autoPlay = options_.autoplay;
  if (options_.playSongId) {
    services_->firstScreenOverride = [this] { PlayChosenSong(); };
    frameHook_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { BeginFrame(); });
    tapLog_.Start();
    missed_ = game::GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] {
      if (!endAt_) endAt_ = engine::Time::time + kEndAfterMiss;
    });
    sceneChange_ = game::ScreenTransition::OnSceneChange.Subscribe(this, [this](const std::string& name) {
      // The result screen credits the run as it opens (in this frame's scene load).
      if (name == game::SceneConstant::Result) End("finished");
    });
  }
  services_->Init();
  return true;
}

void GameRunner::PlayChosenSong() {
  const game::SongDataModel* song = services_->catalogue.GetSongModelWithId(*options_.playSongId);
  if (!song) {
    engine::Log::Error("--play: no catalogue song with id " + std::to_string(*options_.playSongId));
    ended_ = true;
    endReason_ = "no such song";
    return;
  }
  services_->PlayGame(*song, game::GameMode::Normal, "play", game::SceneConstant::Songlist);
}

void GameRunner::BeginFrame() {
  if (ended_) return;
  const double now = engine::Time::time;
  game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
  // The start tile shows once the song's files are in and the run has started.
  game::TileData* start = ctrl && ctrl->tilePool ? ctrl->tilePool->GetTileStart() : nullptr;
  if (start && !start->gameObject()->activeInHierarchy()) start = nullptr;
  if (start && !runStartedAt_) runStartedAt_ = now;
  if (start && !startPressed_ && now >= *runStartedAt_ + kStartTapDelay - 1e-9) {
    startPressed_ = true;
    PressStartTile(*ctrl, *start);
  }
  if (endAt_ && now >= *endAt_ - 1e-9) Credit("missed: ended 1 s after the miss");
}

void GameRunner::End(const std::string& reason) {
  if (ended_) return;
  ended_ = true;
  endReason_ = reason;
}

void GameRunner::Credit(const std::string& reason) {
  if (ended_) return;
  End(reason);
  // What the result screen adds before it credits the run.
  services_->sessionData.AddTileRewards();
  services_->RewardWhenGameFinish();
}

void GameRunner::WriteReport() const {
  if (!options_.playSongId) return;
  auto& report = engine::RunReport::Root();
  const game::SessionGameData& s = services_->sessionData;
  report["session"] = s.ToJson();
  tapLog_.WriteReport();
  report["endReason"] = ended_ ? endReason_ : "time limit";
  if (const game::UserDataHelper* helper = game::UserDataHelper::instance; helper && helper->user_data) {
    const game::UserDataModel& record = *helper->user_data;
    nlohmann::ordered_json player;
    player["diamond"] = record.diamond;
    player["exp"] = record.exp;
    player["total_tile"] = record.total_tile;
    if (const game::UserDataSong* entry = s.song ? record.GetSongPlayed(s.song->id) : nullptr)
      player["song"] = {{"id", entry->id},
                        {"score", entry->score},
                        {"star", entry->star},
                        {"total_tile", entry->total_tile},
                        {"lastTimePlayed", entry->lastTimePlayed}};
    report["player"] = player;
  }
  if (!report.contains("loading")) report["loading"] = nlohmann::ordered_json::array();
}

}  // namespace app
