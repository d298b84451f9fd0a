/*
 * Records accepted taps and misses in the run report as they happen. Start subscribes to the tile
 * and miss events, and each event appends one entry with its time and, if known, the tile's place
 * and lateness. WriteReport only fills in the lists that stayed empty.
 */
#include "app/TapLog.h"

#include "gameplay/AlignCamera.h"
#include "gameplay/GamePlayConfig.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TileStart.h"
#include "gameplay/timing/TapTiming.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"

namespace app {

void TapLog::Start() {
  tapped_ = game::TileData::OnTileTapped.Subscribe(this, [this](game::TileData* t) { OnTapped(t); });
  missed_ = game::GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] { OnMissed(); });
}

void TapLog::WriteReport() const {
  auto& report = engine::RunReport::Root();
  if (!report.contains("taps")) report["taps"] = nlohmann::ordered_json::array();
  if (!report.contains("misses")) report["misses"] = nlohmann::ordered_json::array();
}

// Uses the controller without a check, so callers must make sure that it exists.
void TapLog::DescribeTile(const game::TileData& tile, nlohmann::ordered_json& entry) {
  const game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
  const float tileY = tile.transform().position().y;
  const float lineY = ctrl->alignCamera->musicLine->position().y;
  const float speed = ctrl->GetGameSpeed();
  entry["note"] = tile.note_index;
  entry["lane"] = tile.lane;
  // Equals LIMIT_PERFECT when the tile's bottom edge is exactly on the music line, and reaches 0
  // when the edge is that far below it.
  entry["offset"] = tileY + game::GamePlayConfig::LIMIT_PERFECT - lineY;
  // The tile's bottom edge is on the music line at the moment its note is due.
  entry["lateMs"] = game::TapTiming::LateMs(tileY, lineY, speed);
}

void TapLog::OnTapped(game::TileData* tile) {
  // The start tile is not a note of the song, so its press is left out.
  if (dynamic_cast<game::TileStart*>(tile) || !game::GamePlayCtrl::instance) return;
  nlohmann::ordered_json entry;
  entry["t"] = engine::Time::time;
  DescribeTile(*tile, entry);
  entry["perfect"] = game::TapTiming::IsPerfect(*game::GamePlayCtrl::instance, *tile);
  engine::RunReport::Append("taps", std::move(entry));
}

void TapLog::OnMissed() {
  nlohmann::ordered_json entry;
  entry["t"] = engine::Time::time;
  if (const game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance) {
    // Without a current tile the entry holds the time alone.
    if (const game::TileData* tile = ctrl->GetTileCurrentHit()) {
      DescribeTile(*tile, entry);
      entry["perfect"] = false;
    }
  }
  engine::RunReport::Append("misses", std::move(entry));
}

}  // namespace app
