/*
 * Turns tile events into points, a perfect streak and on-screen feedback. The component listens
 * from OnEnable to OnDisable, and Start loads the streak bonus table. The running totals live in
 * the session record rather than here, so each handler looks the session up again. A tap updates
 * the streak first, then the score that depends on it, then the badge and the score text.
 */
#include "gameplay/score/GUIScore.h"

#include <cmath>
#include <string>

#include "data/config/RemoteConfig.h"
#include "data/records/SessionGameData.h"
#include "gameplay/AlignCamera.h"
#include "gameplay/GamePlayConfig.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/bonus/TileBonus.h"
#include "gameplay/score/HitErrorBar.h"
#include "gameplay/score/PerfectGroup.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TileStart.h"
#include "gameplay/timing/HitErrors.h"
#include "gameplay/timing/TapTiming.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "session/services/PlaySessionServices.h"

namespace game {
namespace {

SessionGameData* Session() {
  PlaySessionServices* services = PlaySessionServices::current;
  return services ? services->Session() : nullptr;
}

}  // namespace

bool GUIScore::IsPerfect(float tileY, float lineY) {
  // True while lineY - tileY lies strictly between 0 and 2 * LIMIT_PERFECT; a line exactly on
  // either end is not perfect.
  return std::fabs(tileY + GamePlayConfig::LIMIT_PERFECT - lineY) < GamePlayConfig::LIMIT_PERFECT;
}

void GUIScore::OnEnable() {
  tapped_ = TileData::OnTileTapped.Subscribe(this, [this](TileData* tile) { OnTileTapped(tile); });
  finished_ = TileData::OnTileFinished.Subscribe(this, [this](TileData* tile) { OnTileFinished(tile); });
  missed_ = GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] { OnGameMissTile(); });
}

void GUIScore::OnDisable() {
  tapped_.Reset();
  finished_.Reset();
  missed_.Reset();
}

void GUIScore::Start() {
  GetConditionPerfectScore();
}

void GUIScore::GetConditionPerfectScore() {
  const RemoteConfigPtr config = CurrentRemoteConfig();
  listCombo = config->conditionPerfectScore.listCombo;
  listScore = config->conditionPerfectScore.listScore;
}

void GUIScore::OnTileTapped(TileData* tile) {
  // Start and bonus tiles leave the tile count, the streak and the timing errors untouched.
  if (dynamic_cast<TileStart*>(tile) || dynamic_cast<TileBonus*>(tile) || !gamePlayCtrl ||
      !gamePlayCtrl->alignCamera)
    return;
  SessionGameData* session = Session();
  if (!session) return;
  session->totalTile += 1;
  const float errorMs = TapTiming::ErrorMs(*gamePlayCtrl, *tile);
  HitErrors::CurrentRun().Add(errorMs);
  if (hitErrorBar) hitErrorBar->Show(errorMs);
  if (TapTiming::IsPerfect(*gamePlayCtrl, *tile)) {
    // Raised before GetPerfectScore reads it, so the tap that reaches a threshold already earns
    // that threshold's bonus.
    session->perfectStreak += 1;
    session->score += 1 + GetPerfectScore();
    // The badge gets the streak less one: the first perfect tap passes 0 and shows no number, the
    // third shows 2.
    if (perfectGroup) perfectGroup->UpdateStatus(true, session->perfectStreak - 1, true);
  } else {
    session->perfectStreak = 0;
    session->score += 1;
    if (perfectGroup) perfectGroup->UpdateStatus(false, 0, true);
  }
  UpdateScore();
}

void GUIScore::OnTileFinished(TileData* tile) {
  if (!dynamic_cast<TileLong*>(tile)) return;
  SessionGameData* session = Session();
  if (!session) return;
  // The hold bonus is worked out from the drawn height when the tile has a sprite, otherwise from
  // its tile size.
  session->score += TileLong::HoldBonus(tile->sprite ? tile->sprite->size.y : tile->tileSize.y);
  UpdateScore();
}

void GUIScore::OnGameMissTile() {
  if (SessionGameData* session = Session()) session->perfectStreak = 0;
  if (perfectGroup) perfectGroup->UpdateStatus(false, 0, false);
}

int GUIScore::GetPerfectScore() const {
  SessionGameData* session = Session();
  const int streak = session ? session->perfectStreak : 0;
  int bonus = 0;
  // The last match wins, so thresholds must ascend. With listCombo {0, 5, 10} and listScore {0, 1,
  // 2}, a streak of 7 gives 1 and a streak of 10 gives 2. Stopping at the shorter list keeps both
  // indexes in range.
  for (std::size_t i = 1; i < listCombo.size() && i < listScore.size(); ++i)
    if (streak >= listCombo[i]) bonus = listScore[i];
  return bonus;
}

void GUIScore::UpdateScore() {
  SessionGameData* session = Session();
  if (!scoreTM || !session) return;
  scoreTM->SetText(std::to_string(session->score));
  // Taps can come faster than a punch ends; stopping the old one and restoring scale one keeps
  // leftovers from adding up.
  punch_.Kill();
  scoreTM->transform().localScale = engine::Vector3::One();
  punch_ = engine::Tween::PunchScale(scoreTM->transform(), {0.1f, 0.1f, 0.0f}, kPunchTime, 10, 1.0f);
}

}  // namespace game
