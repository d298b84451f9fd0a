/*
 * Follows scene loads, note file reads and frames to tell which run is on and how far it has got.
 * A scene load clears the start time and digest, the note file read fills the digest, and the
 * first frame with a visible start tile sets the start time.
 */
#include "gameplay/replay/ReplayRun.h"

#include <cmath>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/crypto/Sha256.h"

namespace game {

TileData* ShownStartTile() {
  const GamePlayCtrl* ctrl = GamePlayCtrl::instance;
  TileData* start = ctrl && ctrl->tilePool ? ctrl->tilePool->GetTileStart() : nullptr;
  return start && start->gameObject()->activeInHierarchy() ? start : nullptr;
}

void ReplayRun::Listen(std::function<void(bool)> onSceneLoaded, std::function<void()> onFrame) {
  onSceneLoaded_ = std::move(onSceneLoaded);
  onFrame_ = std::move(onFrame);
  loaded_ = engine::SceneManager::sceneLoaded.Subscribe(this, [this](const std::string& name) {
    inScene_ = name == PlayScene::kSceneName;
    startedAt_.reset();
    noteHash_.clear();
    // Called after the resets, so the listener never sees the previous run's time or digest.
    if (onSceneLoaded_) onSceneLoaded_(inScene_);
  });
  noteFile_ = GamePlayCtrl::OnNoteFileRead.Subscribe(this, [this](std::span<const std::uint8_t> bytes) {
    noteHash_ = engine::Sha256::HexDigest({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  });
  frame_ = engine::Engine::AddHook(engine::FramePhase::BeginFrame, [this] { OnFrame(); });
}

void ReplayRun::Stop() {
  loaded_.Reset();
  noteFile_.Reset();
  frame_.Reset();
  inScene_ = false;
  startedAt_.reset();
}

std::optional<double> ReplayRun::SongTime() const {
  if (!startedAt_) return std::nullopt;
  // Rounded to milliseconds: started at 2.0, a time of 3.23456 gives 1.235.
  return static_cast<double>(std::llround((engine::Time::time - *startedAt_) * 1000.0)) / 1000.0;
}

void ReplayRun::OnFrame() {
  if (!inScene_) return;
  // Set once per scene, so song time runs on after the tile is gone.
  if (!startedAt_ && ShownStartTile()) startedAt_ = engine::Time::time;
  if (onFrame_) onFrame_();
}

}  // namespace game
